// panelhost run --live on the stand-in property server: a feed map that
// feeds nothing refused before any connection, a run refused at its start
// leaving no frames folder of its own behind, and a run in which no answer
// was ever a usable value failing at its end.
#include <gtest/gtest.h>

#include <string>

#include "panelhost_process.h"
#include "stand_in_server.h"

namespace {

using test_support::StandInServer;
using testbench::run_panelhost;

constexpr const char* kFlight = "stand-in.flight";

class LiveRunOnStandIn : public ::testing::Test {
protected:
    LiveRunOnStandIn() { testbench::write_bytes(kFlight, "place Corvane.gau:Corvane\nupdate 36\n"); }
    ~LiveRunOnStandIn() override {
        DeleteFileA(kFlight);
        RemoveDirectoryA("refused-frames");
        RemoveDirectoryA("given-frames");
    }

    std::string live() const { return std::string("run ") + kFlight + " --live " + server.endpoint() + " --rate 100 --quiet"; }

    StandInServer server;
};

TEST_F(LiveRunOnStandIn, AFeedMapThatFeedsNothingIsRefusedBeforeConnecting) {
    testbench::write_bytes("nothing.feedmap", "# limits alone feed nothing\nvmo 340\nmmo 0.82\n");
    const auto run = run_panelhost(live() + " --feed-map nothing.feedmap");
    DeleteFileA("nothing.feedmap");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_EQ(run.output,
              "panelhost: nothing.feedmap: the feed map feeds nothing: it has no line QUANTITY PROPERTY (such as "
              "'airspeed /velocities/airspeed-kt')\n");
    EXPECT_EQ(server.connections_accepted(), 0);
}

// Refused at the start: the frames folder the run made is gone again; one
// that was there before stays.
TEST_F(LiveRunOnStandIn, ARunRefusedAtItsStartLeavesNoFramesFolderOfItsOwn) {
    server.set_cut_mid_line(true);
    const std::string refused = "panelhost: cannot reach FlightGear at " + server.endpoint() +
                                ": FlightGear closed the connection\n";
    auto run = run_panelhost(live() + " --frames refused-frames");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, refused);
    EXPECT_EQ(GetFileAttributesA("refused-frames"), INVALID_FILE_ATTRIBUTES) << "the frames folder was left behind";

    ASSERT_TRUE(CreateDirectoryA("given-frames", nullptr));
    run = run_panelhost(live() + " --frames given-frames");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, refused);
    EXPECT_NE(GetFileAttributesA("given-frames"), INVALID_FILE_ATTRIBUTES) << "a folder given empty was removed";
}

// The stand-in answers an empty line for a property it does not hold: a
// run on it never shows FlightGear's values, and says so.
TEST_F(LiveRunOnStandIn, ARunInWhichNoAnswerWasAUsableValueFails) {
    auto run = run_panelhost(live());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("panelhost: feed: FlightGear at " + server.endpoint() + " gave no usable value in "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("stand-in.flight: "), std::string::npos) << run.output;  // the summary first

    server.set_property("/velocities/airspeed-kt", "250.5");  // one usable value is enough
    run = run_panelhost(live());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("no usable value"), std::string::npos) << run.output;
}

}  // namespace
