// The catalogue server that the window tests share lives until every test has run; then it stops, so that each
// of its connection threads is joined before the program ends.

#include <gtest/gtest.h>

#include "tests/client_main/ClientWindows.h"

namespace {

class CatalogueEnvironment : public ::testing::Environment {
public:
    void TearDown() override { catalogue().stop(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new CatalogueEnvironment);

}  // namespace
