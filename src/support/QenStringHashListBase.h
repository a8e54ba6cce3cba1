#ifndef BRENN_SUPPORT_QENSTRINGHASHLISTBASE_H
#define BRENN_SUPPORT_QENSTRINGHASHLISTBASE_H

#include "support/StrUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// xxHash32 with seed 0 over the bytes of `bytes`. Never fails.
uint32_t QenXxHash32(std::string_view bytes);

// A map keyed by strings, stored in a 256-way trie over a 32-bit key hash: each level uses the
// next 8 bits of the hash, a slot holds a chain of up to eight entries or a deeper level. Lookups
// stay near constant time for thousands of keys without ever rehashing.
//
// The four levels use all 32 hash bits, so the trie stops there and the chains of the last level
// grow without bound: keys that share their whole hash still work (found by comparing texts),
// they only make that one chain long.
//
// Values live in the map and are destroyed with their entries; store a std::unique_ptr to have
// the map own an object, a plain pointer or integer when it must not.
template <typename TValue> class TqenStringHashListBase
{
public:
    static constexpr size_t ChainLimit = 8;
    static constexpr int MaxDepth = 3;

    TqenStringHashListBase() = default;
    virtual ~TqenStringHashListBase() = default;
    TqenStringHashListBase(const TqenStringHashListBase&) = delete;
    TqenStringHashListBase& operator=(const TqenStringHashListBase&) = delete;

    // Number of entries. Never fails.
    size_t Count() const { return FCount; }

    // True: keys are compared exactly; false: keys differing only in ASCII letter case are one
    // entry. Set it while the map is empty; entries stored under the other setting are not
    // found afterwards.
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive) { FCaseSensitive = caseSensitive; }

    // True: reading a missing key gives an empty value; false: it throws EqenNoSuchElementError.
    bool IgnoreMissing() const { return FIgnoreMissing; }
    void SetIgnoreMissing(bool ignoreMissing) { FIgnoreMissing = ignoreMissing; }

    // Frees the whole trie and every value. Never fails.
    void Clear()
    {
        FRoot.reset();
        FCount = 0;
    }

    // Occupied slots of the root level; 0 for an empty map (diagnostics and tests).
    int RootOccupied() const { return FRoot ? FRoot->Occupied : 0; }

    // Level (0 for the root) of the slot holding `key`; -1 when the key is missing.
    int DepthOf(const std::string& key) const
    {
        TLocation at = Locate(MakeKey(key));
        return at.Entry ? at.Node->Depth : -1;
    }

protected:
    struct TKey {
        std::string Text;
        uint32_t Hash { 0 };
    };

    // The hash of a stored key text (already upper-cased when not case-sensitive). A hook for
    // tests that need colliding keys.
    virtual uint32_t KeyHash(std::string_view keyText) const { return QenXxHash32(keyText); }

    // The key as it is stored: upper-cased (ASCII) when not case-sensitive; the empty key has
    // hash 0.
    TKey MakeKey(const std::string& key) const
    {
        TKey result { FCaseSensitive ? key : UpperCaseAscii(key), 0 };
        if (!result.Text.empty())
            result.Hash = KeyHash(result.Text);
        return result;
    }

    // The stored value of `key`, or nullptr.
    TValue* FindValue(const std::string& key) const
    {
        TLocation at = Locate(MakeKey(key));
        return at.Entry ? &at.Entry->Value : nullptr;
    }

    // Stores `value` under `key`, replacing any entry of the key.
    void Store(const std::string& key, TValue value)
    {
        TKey k = MakeKey(key);
        Take(k, nullptr);
        Insert(TEntry { std::move(k.Text), k.Hash, std::move(value) });
    }

    // Removes the entry of `key`; returns whether there was one, and its value in `value`.
    bool Take(const std::string& key, TValue* value = nullptr) { return Take(MakeKey(key), value); }

private:
    struct TEntry {
        std::string Key;
        uint32_t Hash { 0 };
        TValue Value;
    };
    struct TTreeItem;
    struct TSlot {
        std::unique_ptr<TTreeItem> Node;
        std::vector<TEntry> Chain;
    };
    struct TTreeItem {
        explicit TTreeItem(int depth)
            : Depth(depth)
        {
        }
        int Depth { 0 };
        int Occupied { 0 };
        std::array<TSlot, 256> Slots;
    };
    struct TLocation {
        TTreeItem* Node { nullptr };
        TEntry* Entry { nullptr };
    };

    static size_t SlotIndex(uint32_t hash, int depth) { return (hash >> (8 * depth)) & 0xFFu; }

    TLocation Locate(const TKey& key) const
    {
        TTreeItem* node = FRoot.get();
        while (node) {
            TSlot& slot = node->Slots[SlotIndex(key.Hash, node->Depth)];
            if (slot.Node) {
                node = slot.Node.get();
                continue;
            }
            for (TEntry& entry : slot.Chain) {
                if (entry.Key == key.Text)
                    return { node, &entry };
            }
            return { node, nullptr };
        }
        return {};
    }

    void Insert(TEntry entry)
    {
        if (!FRoot)
            FRoot = std::make_unique<TTreeItem>(0);
        TTreeItem* node = FRoot.get();
        for (;;) {
            TSlot& slot = node->Slots[SlotIndex(entry.Hash, node->Depth)];
            if (slot.Node) {
                node = slot.Node.get();
                continue;
            }
            if (slot.Chain.empty()) {
                slot.Chain.push_back(std::move(entry));
                ++node->Occupied;
                ++FCount;
                return;
            }
            for (TEntry& chained : slot.Chain) {
                if (chained.Key == entry.Key) {
                    chained.Value = std::move(entry.Value);
                    return;
                }
            }
            if (slot.Chain.size() < ChainLimit || node->Depth == MaxDepth) {
                slot.Chain.push_back(std::move(entry));
                ++FCount;
                return;
            }
            // A full chain becomes a deeper level holding the chained entries; the new entry
            // then goes on into it.
            auto child = std::make_unique<TTreeItem>(node->Depth + 1);
            for (TEntry& chained : slot.Chain) {
                TSlot& target = child->Slots[SlotIndex(chained.Hash, child->Depth)];
                if (target.Chain.empty())
                    ++child->Occupied;
                target.Chain.push_back(std::move(chained));
            }
            slot.Chain.clear();
            slot.Node = std::move(child);
            node = slot.Node.get();
        }
    }

    bool Take(const TKey& key, TValue* value)
    {
        std::array<std::pair<TTreeItem*, size_t>, MaxDepth + 1> path {};
        int levels = 0;
        TTreeItem* node = FRoot.get();
        while (node) {
            size_t index = SlotIndex(key.Hash, node->Depth);
            path[static_cast<size_t>(levels++)] = { node, index };
            TSlot& slot = node->Slots[index];
            if (slot.Node) {
                node = slot.Node.get();
                continue;
            }
            auto it = slot.Chain.begin();
            while (it != slot.Chain.end() && it->Key != key.Text)
                ++it;
            if (it == slot.Chain.end())
                return false;
            if (value)
                *value = std::move(it->Value);
            slot.Chain.erase(it);
            --FCount;
            if (slot.Chain.empty())
                --node->Occupied;
            // Free the levels left without entries, deepest first; the root stays.
            for (int level = levels - 1; level > 0; --level) {
                if (path[static_cast<size_t>(level)].first->Occupied != 0)
                    break;
                auto [parent, parentIndex] = path[static_cast<size_t>(level - 1)];
                parent->Slots[parentIndex].Node.reset();
                --parent->Occupied;
            }
            return true;
        }
        return false;
    }

    std::unique_ptr<TTreeItem> FRoot;
    size_t FCount { 0 };
    bool FCaseSensitive { true };
    bool FIgnoreMissing { true };
};

#endif
