// The key maps as data: one row per key, so that at most one row acts, and the look-up.
#include "programs.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A key button shows its word beside the key on a phone's narrow button: a word or two, and no
// two keys of a program with the same.
TEST(KeyMaps, EveryKeyHasOneRowAndEveryRowSaysWhatItDoes) {
    for (const Program* p : kPrograms) {
        SCOPED_TRACE(p->name);
        const KeyMap* m = p->keys;
        std::set<unsigned char> seen;
        std::set<std::string> words;
        bool quits = false;
        for (std::size_t i = 0; i < m->count; ++i) {
            const KeyRow& k = m->rows[i];
            EXPECT_TRUE(seen.insert(k.key).second) << "two rows for " << keyName(k.key);
            EXPECT_NE(std::string(k.does), "") << keyName(k.key);
            const std::string word = k.word;
            EXPECT_TRUE(!word.empty() && word.size() <= 12) << keyName(k.key) << ": " << word;
            EXPECT_TRUE(words.insert(word).second) << "two keys say " << word;
            EXPECT_EQ(k.slot.record != Slot::None, k.action == Action::Pose) << keyName(k.key);
            quits |= k.key == 'q' && k.action == Action::Quit;
        }
        EXPECT_TRUE(quits);
    }
}

TEST(KeyMaps, LooksUpListedKeysOnlyAndCaseMatters) {
    struct Case {
        const KeyMap* map;
        unsigned char key;
        bool listed;
    };
    const Case cases[] = {
        {&kSceneKeys, 'l', true},   {&kSceneKeys, 'w', false}, {&kSceneKeys, 'N', false},
        {&kSceneKeys, ' ', true},   {&kPlainKeys, 'w', true},  {&kPlainKeys, 'l', false},
        {&kPlainKeys, 'y', false},  {&kPoserKeys, 'y', true},  {&kPoserKeys, 'b', false},
        {&kPoserKeys, '\r', false}, {&kPoserKeys, 0, false},
    };
    for (const Case& c : cases) {
        const KeyRow* k = findKey(*c.map, c.key);
        EXPECT_EQ(k != nullptr, c.listed) << int(c.key);
        if (k) {
            EXPECT_EQ(k->key, c.key);
        }
    }
    EXPECT_EQ(keyName(' '), "space");
    EXPECT_EQ(keyName('n'), "n");
}

} // namespace
