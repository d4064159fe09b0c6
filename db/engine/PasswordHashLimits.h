#pragma once
// The work and memory each new password hash takes. The program hashes with the library's
// interactive limits; every hash carries its own limits, so a hash made under others verifies
// the same way. Set only where hashing must cost less (the tests' fixtures) or must fail.
#include <cstddef>

struct PasswordHashLimits {
    unsigned long long operations;
    std::size_t memory;
};

// The limits the program hashes with.
PasswordHashLimits InteractivePasswordHashLimits();
// The smallest limits the library accepts.
PasswordHashLimits SmallestPasswordHashLimits();
// More work than the library accepts: every hash made under them fails.
PasswordHashLimits RefusedPasswordHashLimits();

// Makes every later hash with limits; returns the limits in force before.
PasswordHashLimits SetPasswordHashLimits(const PasswordHashLimits& limits);
