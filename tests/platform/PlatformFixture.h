#pragma once
// Saves and restores the process-wide state the platform tests change: the format settings and the
// locale variables of the environment.

#include "platform/Clock.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

// Readable QString values in failure messages.
#include "support/ImpressaoQt.h"

namespace platformtest {

// Sets the process-wide settings for one test and puts the earlier ones back afterwards.
class FormatsTest : public ::testing::Test {
protected:
    static void Use(QChar decimalSeparator, QChar dateSeparator, const QString& shortDateFormat) {
        platform::Formats().decimalSeparator = decimalSeparator;
        platform::Formats().dateSeparator = dateSeparator;
        platform::Formats().shortDateFormat = shortDateFormat;
    }

private:
    platform::ScopedFormats saved_;
};

// The locale variables as they were when the object was made, put back when it goes.
class LocaleEnvironment {
public:
    static constexpr std::array<const char*, 4> kNames{"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};

    LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (const char* value = std::getenv(kNames[i])) saved_[i] = std::string(value);
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i]);
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    static void ClearAll() {
        for (const char* name : kNames) ::unsetenv(name);
    }

private:
    std::array<std::optional<std::string>, 4> saved_;
};

}  // namespace platformtest
