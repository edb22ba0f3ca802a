#pragma once
// One row of a body-shape table: a builder call, the script it must reach and the exact body the
// wire must see. Every script's table is instantiated over BodyShapeTest (BodyShapesTest.cpp).

#include <functional>
#include <string>
#include <vector>

#include "requests/RequestsFixture.h"

using Build = std::function<void(NetworkManager&, engine::Ref*, SEL_HttpReply)>;

struct Shape {
    const char* name;
    Build build;
    const char* script;  // appended to the base URL; "patchlist.php" is the patch-list URL
    const char* body;
};

class BodyShapeTest : public RecordedRequestTest, public ::testing::WithParamInterface<Shape> {};

// The row's name as a test name (letters and digits kept, everything else "_").
std::string rowName(const ::testing::TestParamInfo<Shape>& info);

// The tables of the shop and video-ad, social, guild and PVP scripts (their files), for the
// end-to-end run of every command against the development server.
std::vector<Shape> shopShapes();
std::vector<Shape> socialShapes();
std::vector<Shape> guildShapes();
std::vector<Shape> pvpShapes();
