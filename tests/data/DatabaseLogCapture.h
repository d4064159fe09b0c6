/*
 * Replaces Qt's message handler for the capture's lifetime and restores the previous handler on
 * destruction. A static pointer holds the live capture so that the static handler can reach its
 * lines.
 */
#pragma once
// Collects the lines the database layer writes to its logging category while it lives.
#include <QLoggingCategory>
#include <QStringList>

class DatabaseLogCapture {
public:
    DatabaseLogCapture()
    {
        current = this;
        previous_ = qInstallMessageHandler(&DatabaseLogCapture::Handle);
    }
    ~DatabaseLogCapture()
    {
        qInstallMessageHandler(previous_);
        current = nullptr;
    }
    DatabaseLogCapture(const DatabaseLogCapture&) = delete;
    DatabaseLogCapture& operator=(const DatabaseLogCapture&) = delete;

    QStringList lines;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only warnings of the qelvoro.db category are kept; every other message goes on to the
        // handler that was installed before.
        if (current && context.category && QLatin1String(context.category) == QLatin1String("qelvoro.db")
            && type == QtWarningMsg)
            current->lines.append(text);
        else if (current && current->previous_)
            current->previous_(type, context, text);
    }
    static inline DatabaseLogCapture* current = nullptr;
    QtMessageHandler previous_ = nullptr;
};
