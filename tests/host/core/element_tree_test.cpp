// The element tree on records made here, with bitmaps from the Testbed
// fixture's resources: the records it refuses at install and the text
// callbacks it refuses at update, each with a message naming the element, and
// what the records point at between install and kill.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "element_tree.h"
#include "gauge_test_support.h"
#include "host_error.h"
#include "meanings.h"
#include "panel.h"
#include "simulation_state.h"

namespace {

// A background (bitmap 100) with a needle (bitmap 110) and a text field.
struct Records {
    // The background, a static image whose child list holds the needle and the text field.
    gauge::StaticImage root{};
    gauge::Needle needle{};
    gauge::TextField field{};
    // Four slots with only two filled leave slots 2 and 3 null, so the "element twice" case can
    // put a third child in slot 2 and still have a null after it.
    gauge::Element* children[4] = {};
    // Two rows, the fewest the install messages below accept for a needle.
    gauge::NonlinearityPoint table[2] = {{50, 40, 0.0, 0.0}, {40, 30, 1.0, 0.0}};

    explicit Records(gauge::GaugeHeader& header) {
        // write_text gets no pointer to its record, so it reaches the field through this static;
        // only one Records may be alive at a time, and a second one built would redirect the
        // callback.
        current = this;
        root.element = element(gauge::kStaticImage, 100, {0, 0}, header);
        root.element.children = children;
        needle.element = element(gauge::kNeedle, 110, {40, 40}, header);
        needle.table = table;
        needle.table_rows = 2;
        // Image id -1 gives the field no bitmap, which is why its messages name only its position.
        field.element = element(gauge::kTextField, -1, {100, 110}, header);
        field.text_callback = write_text;
        children[0] = &needle.element;
        children[1] = &field.element;
    }
    // Copying is refused because `current` and `children` hold addresses of this object's own
    // members, so a copy would still point into the original.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() { current = nullptr; }

    static gauge::Element element(gauge::ElementKind kind, int image_id, gauge::Point position,
                                  gauge::GaugeHeader& header) {
        gauge::Element made{};
        made.kind = kind;
        made.image_id = image_id;
        made.position = position;
        // Every element names the header; the "no gauge header" case clears this on the field to
        // make install refuse it.
        made.gauge = &header;
        return made;
    }

    // What the field's callback writes into its buffer at the next update.
    static inline std::string text_to_write = "OK";
    // Copies exactly the bytes of text_to_write and adds no NUL, so a case's string must carry its
    // own terminator. `field.text` points into the tree's 64-byte buffer once install has run.
    static double GAUGE_CALL write_text(double) {
        std::memcpy(current->field.text, text_to_write.data(), text_to_write.size());
        return 0.0;
    }
    static inline Records* current = nullptr;
};

class ElementTreeTest : public ::testing::Test {
protected:
    // The records point at the Testbed fixture's header, whose resources supply bitmaps 100 and
    // 110.
    gauge::GaugeHeader& header() { return fresh_.gauge().header(); }

    host::ElementTree install(Records& records) {
        // "Made" is the name every expected message starts with.
        return host::ElementTree(&records.root.element, fresh_.gauge().library().handle(), "Made");
    }

    // The message of the HostError `action` throws; empty if it throws none.
    static std::string error_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const host::HostError& error) {
            return error.what();
        }
        return {};
    }

    test_support::FreshGauge fresh_{"fixtures/Testbed.gau", "Testbed", {}};
};

TEST_F(ElementTreeTest, InstallRefusesWhatItCannotUseNamingTheElement) {
    struct Case {
        const char* what;
        std::function<void(Records&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"needle without a table", [](Records& r) { r.needle.table = nullptr; },
         "Made, needle with bitmap 110 at (40, 40): needle has no nonlinearity table of two rows or more"},
        {"needle table of one row", [](Records& r) { r.needle.table_rows = 1; },
         "Made, needle with bitmap 110 at (40, 40): needle has no nonlinearity table of two rows or more"},
        {"text field without callback", [](Records& r) { r.field.text_callback = nullptr; },
         "Made, text field at (100, 110): text field has no text callback"},
        {"unknown kind", [](Records& r) { r.needle.element.kind = static_cast<gauge::ElementKind>(9); },
         "Made, element of unknown kind with bitmap 110 at (40, 40): unknown element kind 9"},
        {"element twice", [](Records& r) { r.children[2] = &r.needle.element; },
         "Made, needle with bitmap 110 at (40, 40): element appears twice in the tree"},
        {"no gauge header", [](Records& r) { r.field.element.gauge = nullptr; },
         "Made, text field at (100, 110): element names no gauge header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Records for each case, so one case's spoiling never carries into the next.
        Records records(header());
        c.spoil(records);
        // The tree is discarded at once: each refusal has to be thrown while the tree is being
        // built.
        EXPECT_EQ(error_of([&] { install(records); }), c.message);
    }
}

TEST_F(ElementTreeTest, UpdateRefusesATextLeftUnfinishedOrWrittenPastItsBuffer) {
    struct Case {
        std::string text;
        std::string message;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {std::string(63, 'x') + '\0', ""},
        {std::string(64, 'x'), "Made, text field at (100, 110): text callback left its text without a terminating NUL"},
        {std::string(65, 'x') + '\0',
         "Made, text field at (100, 110): text callback wrote past the end of its 64-byte buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Records records(header());
        host::ElementTree tree = install(records);
        // Set after install: the callback reads the static only when update calls it.
        Records::text_to_write = c.text;
        host::SimulationState simulation;
        EXPECT_EQ(error_of([&] { tree.update(simulation); }), c.message);
    }
    // Resets the static so later tests write "OK" again; a failing EXPECT_EQ does not return, so
    // this line still runs.
    Records::text_to_write = "OK";
}

TEST_F(ElementTreeTest, RecordsPointIntoTheTreeFromInstallUntilKill) {
    Records records(header());
    host::ElementTree tree = install(records);
    const host::ElementState& background = tree.state_of(&records.root.element);
    // Install points the record's image at the record the tree holds for that element, with the
    // bitmap's size in it.
    EXPECT_EQ(records.root.image, &background.image_record);
    EXPECT_EQ(background.image_record.width, background.image.width());
    EXPECT_EQ(background.image_record.height, background.image.height());

    host::SimulationState simulation;
    tree.update(simulation);
    // The field's text pointer and the tree's buffer are the same memory, which is where the
    // callback's "OK" lands.
    EXPECT_EQ(records.field.text, tree.state_of(&records.field.element).text());
    EXPECT_STREQ(tree.state_of(&records.field.element).text(), "OK");

    tree.kill();
    // Kill sets the records' pointers back to null so nothing points into the dead tree.
    EXPECT_EQ(records.root.image, nullptr);
    EXPECT_EQ(records.field.text, nullptr);
}

}  // namespace
