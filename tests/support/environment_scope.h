/*
 * The constructor saves the present value before it sets the new one, so scopes on one name can be
 * nested if they end in reverse order.
 */
#pragma once

// Sets an environment variable for one test and gives the old value back.

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::testing {

class EnvironmentScope {
  public:
    EnvironmentScope(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        Set(value);
    }
    ~EnvironmentScope() { Set(saved_); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // scope, as a literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace vorlane::testing
