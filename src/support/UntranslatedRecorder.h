#ifndef BRENN_SUPPORT_UNTRANSLATEDRECORDER_H
#define BRENN_SUPPORT_UNTRANSLATEDRECORDER_H

#include <cstdint>
#include <string>
#include <vector>

// Collects texts without a translation (or unused source texts) and writes them to the side
// file next to the language file.
class TUntranslatedRecorder
{
public:
    // Records one looked-up text for save mode 1, 3 or 4 (2 records nothing); `location` is the
    // owner chain used by mode 4. Texts without a letter are ignored. Never fails.
    void Record(uint8_t saveMode, const std::string& text, bool found, const std::string& location);

    // Adds a source text read by the parser in save mode 3. Never fails.
    void AddUnused(const std::string& sourceText) { FEntries.push_back(sourceText); }

    // Writes "<languageFile>.new" (".unused" in mode 3) for the given file mode: 0 picks a free
    // name, 1 rewrites, 2 appends. Returns the file written, or "" when nothing was recorded or
    // the write failed (callers ignore failures).
    std::string SaveSideFile(const std::string& languageFile, uint8_t saveMode, uint8_t fileMode,
        const std::string& source, const std::string& target) const;

    const std::vector<std::string>& Entries() const { return FEntries; }
    void Clear() { FEntries.clear(); }

private:
    bool Contains(const std::string& key) const;

    std::vector<std::string> FEntries;
};

#endif
