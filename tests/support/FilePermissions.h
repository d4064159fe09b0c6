#pragma once
// File modes that bind a test even when it runs as root, as tests do in CI, and a database file
// or folder made unwritable with them. Root passes over file modes through two capabilities,
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH; they leave this thread's effective set while a
// FileModesApply lives and come back after. Where modes cannot be made to bind (another system,
// a process that may not change its capabilities) a test skips.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

class FileModesApply {
public:
    FileModesApply()
    {
#ifdef __linux__
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
#endif
    }
    ~FileModesApply()
    {
#ifdef __linux__
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
#endif
    }
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

    // Tried on a folder of the owner's, made in scratch, that the owner may not write.
    bool Applies(const QString& scratch)
    {
        const QString folder = scratch + "/modes-probe";
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner))
            return false;
        QFile probe(folder + "/probe");
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.close();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(folder + "/probe");
        return !writable;
    }

private:
#ifdef __linux__
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
#endif
};

// The database file, or with folder set its folder (the file takes writes, but no journal can
// be made beside it), that this thread may not write while this lives.
class UnwritableDatabase {
public:
    UnwritableDatabase(const QString& file, bool folder)
        : place_(folder ? QFileInfo(file).absolutePath() : QFileInfo(file).absoluteFilePath())
    {
        QTemporaryDir scratch;
        if (!scratch.isValid() || !modes_.Applies(scratch.path())) {
            problem_ = QStringLiteral("file modes do not bind this process here");
            return;
        }
        before_ = QFile::permissions(place_);
        QFile::setPermissions(place_, *before_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                   | QFile::WriteOther));
    }
    ~UnwritableDatabase() { Mend(); }
    UnwritableDatabase(const UnwritableDatabase&) = delete;
    UnwritableDatabase& operator=(const UnwritableDatabase&) = delete;

    // The read-only file or folder, absolute.
    QString Place() const { return place_; }
    // Empty when the place refuses writes; otherwise why it cannot be made to.
    QString Problem() const { return problem_; }
    // Gives the owner back the right to write.
    void Mend()
    {
        if (before_)
            QFile::setPermissions(place_, *before_);
        before_.reset();
    }

private:
    FileModesApply modes_;  // first made, last gone: the modes are mended while they bind
    QString place_;
    QString problem_;
    std::optional<QFile::Permissions> before_;
};

// Skips the test, with the reason, where the database cannot be made unwritable.
#define REQUIRE_UNWRITABLE(database) \
    do { \
        if (!(database).Problem().isEmpty()) \
            QSKIP(qPrintable((database).Problem())); \
    } while (false)
