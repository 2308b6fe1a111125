// The application object and the private settings folder exist before the first test.

#include <memory>

#include "Apoio.h"

namespace {

class AmbienteAplicacao : public ::testing::Environment {
public:
    void SetUp() override { apoio::Aplicacao(); }
};

// GoogleTest owns registered environments.
[[maybe_unused]] const ::testing::Environment* const registrado =
    ::testing::AddGlobalTestEnvironment(std::make_unique<AmbienteAplicacao>().release());

}  // namespace
