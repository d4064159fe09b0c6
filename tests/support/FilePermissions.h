#pragma once
// File permissions that bind the test even when it runs as root, as tests do in CI: root passes
// over them through two capabilities, CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, which are
// dropped from this thread's effective set while a BindingFilePermissions lives and given back
// when it goes. A read-only file made in a folder of its own then proves that writes are
// refused; where they cannot be (another system, a process that may not change its
// capabilities) Problem() says why and the test skips.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

class BindingFilePermissions {
public:
    BindingFilePermissions()
    {
#ifdef __linux__
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            problem_ = QStringLiteral("the capabilities of this process cannot be read");
            return;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &header_, dropped) != 0) {
            problem_ = QStringLiteral("this process may not change its capabilities");
            return;
        }
        dropped_ = true;
#endif
        if (!ReadOnlyFileRefusesWrites())
            problem_ = QStringLiteral("file permissions do not bind this process (it may pass over them)");
    }
    ~BindingFilePermissions()
    {
#ifdef __linux__
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
#endif
    }
    BindingFilePermissions(const BindingFilePermissions&) = delete;
    BindingFilePermissions& operator=(const BindingFilePermissions&) = delete;

    // Empty when a read-only file refuses this thread's writes.
    QString Problem() const { return problem_; }

private:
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

    QString problem_;
#ifdef __linux__
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
#endif
};

// Skips the test, with the reason, where file permissions cannot be made to bind it.
#define REQUIRE_BINDING_FILE_PERMISSIONS(permissions) \
    do { \
        if (!(permissions).Problem().isEmpty()) \
            QSKIP(qPrintable((permissions).Problem())); \
    } while (false)

// Sets a file's or folder's permissions to read (and search) only, and gives the owner back the
// right to write when it goes.
class ReadOnlyPlace {
public:
    explicit ReadOnlyPlace(const QString& path)
        : path_(path), before_(QFile::permissions(path))
    {
        QFile::setPermissions(path_, before_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                  | QFile::WriteOther));
    }
    ~ReadOnlyPlace() { QFile::setPermissions(path_, before_); }
    ReadOnlyPlace(const ReadOnlyPlace&) = delete;
    ReadOnlyPlace& operator=(const ReadOnlyPlace&) = delete;

private:
    QString path_;
    QFile::Permissions before_;
};

// True when no file can be made in folder (some systems let a read-only folder take new files).
inline bool FolderRefusesNewFiles(const QString& folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}
