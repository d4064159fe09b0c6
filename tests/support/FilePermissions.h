#pragma once
// File modes that bind a test even when it runs as root, as tests do in CI, and a file or folder
// that loses rights under them, such as a database file or folder made unwritable. Root passes over file modes through two capabilities,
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

// Every right to write, and every right to read, of a file mode.
inline const QFile::Permissions WriteRights = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
inline const QFile::Permissions ReadRights = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;

// A file or folder that loses the given rights while this lives, the modes binding this thread;
// it gets its own rights back when this goes, or at Mend().
class RightsTaken {
public:
    RightsTaken(const QString& place, QFile::Permissions taken) : place_(QFileInfo(place).absoluteFilePath())
    {
        QTemporaryDir scratch;
        if (!scratch.isValid() || !modes_.Applies(scratch.path())) {
            problem_ = QStringLiteral("file modes do not bind this process here");
            return;
        }
        before_ = QFile::permissions(place_);
        taken_ = QFile::setPermissions(place_, *before_ & ~taken);
    }
    ~RightsTaken() { Mend(); }
    RightsTaken(const RightsTaken&) = delete;
    RightsTaken& operator=(const RightsTaken&) = delete;

    // The file or folder, absolute.
    QString Place() const { return place_; }
    // Empty when file modes bind this thread; otherwise why they do not.
    QString Problem() const { return problem_; }
    // Whether the place lost the rights.
    bool Taken() const { return taken_; }
    // Gives the place its own rights back; false when it cannot have them.
    bool Mend()
    {
        const bool mended = !before_ || QFile::setPermissions(place_, *before_);
        before_.reset();
        return mended;
    }

private:
    FileModesApply modes_;  // first made, last gone: the rights are mended while the modes bind
    QString place_;
    QString problem_;
    std::optional<QFile::Permissions> before_;
    bool taken_ = false;
};

// The database file, or with folder set its folder (the file takes writes, but no journal can
// be made beside it), that this thread may not write while this lives.
class UnwritableDatabase : public RightsTaken {
public:
    UnwritableDatabase(const QString& file, bool folder)
        : RightsTaken(folder ? QFileInfo(file).absolutePath() : file, WriteRights)
    {
    }
};

// Skips the test, with the reason, where file modes do not bind this process; fails it where
// the place kept its rights.
#define REQUIRE_RIGHTS_TAKEN(rights) \
    do { \
        if (!(rights).Problem().isEmpty()) \
            QSKIP(qPrintable((rights).Problem())); \
        QVERIFY2((rights).Taken(), qPrintable("the rights of " + (rights).Place() + " cannot be taken")); \
    } while (false)
