// The key maps as data: one row per key, so that at most one row acts, and the look-up.
#include "programs.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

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

// Every row's key finds its row, and every other character finds nothing: the upper case of a
// listed letter, Enter, NUL (keys are case-sensitive, and only the map's rows act).
TEST(KeyMaps, LooksUpListedKeysOnlyAndCaseMatters) {
    for (const Program* p : kPrograms) {
        const KeyMap& m = *p->keys;
        std::set<unsigned> listed;
        for (std::size_t i = 0; i < m.count; ++i) {
            EXPECT_EQ(findKey(m, m.rows[i].key), &m.rows[i]) << p->name << " " << i;
            listed.insert(m.rows[i].key);
        }
        for (unsigned c = 0; c < 256; ++c) {
            if (listed.count(c)) continue;
            EXPECT_EQ(findKey(m, static_cast<unsigned char>(c)), nullptr)
                << p->name << ": a row for character " << c
                << " that its key map (src/shell/key_maps.cpp) has not";
        }
    }
    EXPECT_EQ(keyName(' '), "space");
    EXPECT_EQ(keyName('n'), "n");
}

// A row that steps the figure names its motion, and every motion makes a cycle: its step is a
// positive number of phase units (a whole one where the phase is a whole number), its distance
// not negative; a motion no row names is a record no key presses.
TEST(KeyMaps, MotionKeysPressAMotionThatMakesACycle) {
    for (const Program* p : kPrograms)
        for (std::size_t i = 0; i < p->keys->count; ++i) {
            const KeyRow& k = p->keys->rows[i];
            SCOPED_TRACE(std::string(p->name) + " " + keyName(k.key) +
                         " (src/shell/key_maps.cpp, its motion in src/motion/motions.h)");
            const bool steps = k.action == Action::Step || k.action == Action::Move;
            ASSERT_EQ(k.motion != nullptr, steps);
            if (!steps) continue;
            EXPECT_GE(k.motion->step, k.motion->wholePhase ? 1 : 1e-3);
            EXPECT_GE(k.motion->distance, 0);
            EXPECT_GT(cycleCalls(*k.motion), 1);
        }
}

// A program's motions are the motions its keys press, each once, pressed by the key that moves
// the figure along with it where one does: kendo_gait and the glTF animations list these.
TEST(KeyMaps, AProgramsMotionsAreThoseItsKeysPressEachOnce) {
    for (const Program* p : kPrograms) {
        SCOPED_TRACE(p->name);
        const std::vector<KeyedMotion> listed = motionsOf(*p);
        std::set<std::string> names;
        for (const KeyedMotion& m : listed)
            EXPECT_TRUE(names.insert(m.motion.name).second) << "two motions " << m.motion.name;
        for (std::size_t i = 0; i < p->keys->count; ++i) {
            const KeyRow& k = p->keys->rows[i];
            if (!k.motion) continue;
            const KeyedMotion* m = findMotion(listed, k.motion->name);
            ASSERT_NE(m, nullptr) << keyName(k.key);
            EXPECT_EQ(m->motion.step, k.motion->step) << keyName(k.key);
            const KeyRow& by = *findKey(*p->keys, m->key);
            EXPECT_TRUE(by.action == Action::Move || k.action == Action::Step) << keyName(k.key);
            EXPECT_EQ(m->motion.distance, by.action == Action::Move ? k.motion->distance : 0);
        }
    }
    EXPECT_EQ(motionsOf(kPoser).at(0).key, ' ')
        << "kendo_poser's walk: the space bar, which moves nothing";
}

} // namespace
