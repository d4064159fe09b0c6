#pragma once
// A password as the file keeps it (admin.密码, 查看密码.密码): its hash. A typed password is
// checked against it; the password itself is never kept.
#include <QString>

#include <utility>

class StoredPassword {
public:
    StoredPassword() = default;
    explicit StoredPassword(QString hash) : hash_(std::move(hash)) {}

    // True when typed is the password; an empty or malformed hash accepts none.
    bool Accepts(const QString& typed) const;
    // True while it is still the shipped default password (the hint labels).
    bool IsDefault(const QString& defaultPassword) const;

private:
    QString hash_;
};
