#ifndef BRENN_TESTS_SUPPORT_SCOPEDENVIRONMENT_H
#define BRENN_TESTS_SUPPORT_SCOPEDENVIRONMENT_H

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Sets (or with nullptr unsets) environment variables for one scope and restores them after it.
class TScopedEnvironment
{
public:
    TScopedEnvironment() = default;
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

    void Set(const std::string& name, const char* value)
    {
        if (!FSaved.count(name)) {
            const char* old = std::getenv(name.c_str());
            FSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    ~TScopedEnvironment()
    {
        for (const auto& [name, value] : FSaved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

#endif
