#pragma once
// A database file, or its folder, that may not be written, with file permissions that bind the
// test even when it runs as root, as tests do in CI. Root passes over permissions through two
// capabilities, CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, which are dropped from this thread's
// effective set while an UnwritableDatabase lives and given back when it goes. Where the
// permissions cannot be made to bind (another system, a process that may not change its
// capabilities, a folder that still takes new files) Problem() says why and the test skips.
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

class UnwritableDatabase {
public:
    // file is the database; with folder set, its folder is made read-only instead (the file can
    // be written, but no journal can be made beside it).
    UnwritableDatabase(const QString& file, bool folder)
        : place_(folder ? QFileInfo(file).absolutePath() : QFileInfo(file).absoluteFilePath())
    {
        if (!DropRootRights())
            return;
        if (!ReadOnlyFileRefusesWrites()) {
            problem_ = QStringLiteral("file permissions do not bind this process (it may pass over them)");
            return;
        }
        before_ = QFile::permissions(place_);
        QFile::setPermissions(place_, *before_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                   | QFile::WriteOther));
        if (folder && !FolderRefusesNewFiles())
            problem_ = QStringLiteral("this system lets a read-only folder take new files");
    }
    ~UnwritableDatabase()
    {
        Mend();
#ifdef __linux__
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
#endif
    }
    UnwritableDatabase(const UnwritableDatabase&) = delete;
    UnwritableDatabase& operator=(const UnwritableDatabase&) = delete;

    // The read-only file or folder, absolute.
    QString Place() const { return place_; }
    // Empty when writes to the place are refused.
    QString Problem() const { return problem_; }
    // Gives the owner back the right to write.
    void Mend()
    {
        if (before_)
            QFile::setPermissions(place_, *before_);
        before_.reset();
    }

private:
    bool DropRootRights()
    {
#ifdef __linux__
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            problem_ = QStringLiteral("the capabilities of this process cannot be read");
            return false;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &header_, dropped) != 0) {
            problem_ = QStringLiteral("this process may not change its capabilities");
            return false;
        }
        dropped_ = true;
#endif
        return true;
    }

    static bool ReadOnlyFileRefusesWrites()
    {
        QTemporaryDir dir;
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (!dir.isValid() || !probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        probe.setPermissions(QFile::ReadOwner);
        const bool refused = !probe.open(QIODevice::WriteOnly);
        probe.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return refused;
    }

    bool FolderRefusesNewFiles() const
    {
        QFile probe(place_ + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }

    QString place_;
    QString problem_;
    std::optional<QFile::Permissions> before_;
#ifdef __linux__
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
#endif
};

// Skips the test, with the reason, where the database cannot be made unwritable.
#define REQUIRE_UNWRITABLE(database) \
    do { \
        if (!(database).Problem().isEmpty()) \
            QSKIP(qPrintable((database).Problem())); \
    } while (false)
