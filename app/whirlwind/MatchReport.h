// Writes the result of a match as JSON: at the end of the match (then the run ends), or, for a
// run that stops earlier (--frames), when the run stops, marked as not completed.
#pragma once

#include "engine/core/Component.h"

#include <string>

class MatchReport : public engine::Component {
public:
    explicit MatchReport(std::string file) : file(std::move(file)) {}

    // For a run that ends before the match does.
    void WriteIfPending();

protected:
    void Update() override;

private:
    void Write(bool completed);

    std::string file;
    bool written = false;
};
