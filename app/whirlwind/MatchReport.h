// Writes the result of a headless match as JSON once the match has ended, then ends the run.
#pragma once

#include "engine/core/Component.h"

#include <string>

class MatchReport : public engine::Component {
public:
    explicit MatchReport(std::string file) : file(std::move(file)) {}

protected:
    void Update() override;

private:
    void Write() const;

    std::string file;
    bool written = false;
};
