// Reachability, opening addresses and the quit request.
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/device/OpenAddress.h"
#include "platform/device/Reachability.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// Stands in for starting a process: it records each argument list and answers with succeeds. The
// function that spawn() returns holds a pointer to this object, so the object must outlive any
// Device that uses it. As succeeds is read at call time, a test can change it later.
struct Spawned {
    std::vector<std::vector<std::string>> calls;
    bool succeeds = true;
    Device::Spawn spawn() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return succeeds;
        };
    }
};

TEST(Device, ReachabilityIsProbedOnceASecondAndCanBeOverridden) {
    TestEngine e;
    int probes = 0;
    bool up = false;
    Spawned spawned;
    // Added as a system so that running frames drives its timed probing; the probe reads the local
    // variable up through the reference capture.
    Device& device = e.addSystem<Device>(e.log(), [&] {
        ++probes;
        return up;
    }, spawned.spawn());
    EXPECT_FALSE(device.internetReachable());
    EXPECT_EQ(probes, 1);
    up = true;
    e.frames(1);
    // The first frame has probed again and seen the change, so the count is taken here, before the
    // stretch in which it must stand still.
    const int afterFirstFrame = probes;
    EXPECT_TRUE(device.internetReachable());
    e.frames(30);
    EXPECT_EQ(probes, afterFirstFrame);  // not probed again within the second
    up = false;
    // The 30 frames before stay within the second; these 31 carry the time past it, so a new probe
    // sees that up is false.
    e.frames(31);
    EXPECT_FALSE(device.internetReachable());

    device.setReachabilityOverride(true);
    const int beforeOverride = probes;
    // While an override is set no probing happens at all, however long it lasts. Clearing it
    // brings back the probed answer, which is still false.
    e.frames(120);
    EXPECT_TRUE(device.internetReachable());
    EXPECT_EQ(probes, beforeOverride);
    device.setReachabilityOverride(std::nullopt);
    EXPECT_FALSE(device.internetReachable());
}

TEST(Device, TheInterfaceProbeReadsTheMachinesInterfaces) {
    // Whatever this machine's network is, the probe reads it, frees what it read and answers the same twice.
    const bool first = networkInterfaceUp();
    EXPECT_EQ(networkInterfaceUp(), first);
}

TEST(Device, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    const char* accepted[] = {
        "https://example.com",
        "http://example.com/path?q=1&r=two#part",
        "HTTPS://Example.COM/",
        "https://user@example.com:8443/a%20b",
        "https://[2001:db8::1]:443/",
        "https://example.com/(x)!$*+,;='~",
    };
    const std::string tooLong = "https://example.com/" + std::string(2100, 'a');
    // The explicit length of 25 keeps the NUL and the four characters after it. Built from the
    // bare literal, the string would end at the NUL and be an acceptable address.
    const std::string withNul = std::string("https://example.com/\0evil", 25);
    // Several entries are near misses of accepted ones: a port with a letter in it, a bracket that
    // is not closed, and a percent sign without two hex digits after it, where "%20" passes.
    const std::string refused[] = {
        "",
        "example.com",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "https://",
        "https:///path",
        "https://:80/",
        "https://example.com:80x/",
        "https://[::1/",
        "https//example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://example.com/\"quoted\"",
        "https://example.com/`id`",
        "https://example.com/100%",
        "https://example.com/%zz",
        "https://exämple.com/",
        "--help",
        tooLong,
        withNul,
    };
    for (const char* a : accepted) EXPECT_TRUE(isOpenableAddress(a)) << a;
    for (const std::string& r : refused) EXPECT_FALSE(isOpenableAddress(r)) << r;

    TestEngine e;
    Spawned spawned;
    Device device(e.log(), [] { return true; }, spawned.spawn());
    // The same list goes through the device to show that openAddress applies the check before it
    // starts anything.
    for (const std::string& r : refused) EXPECT_FALSE(device.openAddress(r));
    EXPECT_TRUE(spawned.calls.empty());  // nothing refused reaches the opener
    EXPECT_TRUE(e.log().contains("refused to open"));
    EXPECT_FALSE(e.log().contains("\n--new-window"));  // refused addresses are logged printable
}

TEST(Device, AnAcceptedAddressGoesToXdgOpenAsOneArgument) {
    TestEngine e;
    Spawned spawned;
    Device device(e.log(), [] { return true; }, spawned.spawn());
    EXPECT_TRUE(device.openAddress("https://example.com/privacy?x=1;y=2"));
    ASSERT_EQ(spawned.calls.size(), 1u);
    // The semicolon and question mark stay inside one argument, since the program and its address
    // are passed as separate list entries and not as a command line.
    EXPECT_EQ(spawned.calls[0], (std::vector<std::string>{"xdg-open", "https://example.com/privacy?x=1;y=2"}));

    // If the opener cannot be started, the caller gets false and the log says why, although the
    // address itself was fine.
    spawned.succeeds = false;
    EXPECT_FALSE(device.openAddress("https://example.com/"));
    EXPECT_TRUE(e.log().contains("could not start xdg-open"));
}

TEST(Device, SpawnStartsAProgramWithoutAShell) {
    TempDir dir;
    const auto marker = dir.path / "made-by-a-shell";
    EXPECT_TRUE(spawnDetached({"true"}));
    // Through a shell this would run touch; without one it names a program that does not exist.
    EXPECT_FALSE(spawnDetached({"true; touch " + marker.string()}));
    EXPECT_FALSE(std::filesystem::exists(marker));
    // An empty argument list names no program and is answered with false.
    EXPECT_FALSE(spawnDetached({}));
}

TEST(Device, QuitIsARequestTheLoopReads) {
    TestEngine e;
    Device device(e.log());
    EXPECT_FALSE(device.quitRequested());
    // Quitting only sets a flag. The call returns as usual, and it is up to the main loop to read
    // the flag and stop.
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

}  // namespace
