// Where the score service keeps its board: each player's best score and the name they last used,
// and every submission's key so that a retried submission is counted once. One interface, two
// stores (embedded SQLite, shared Redis); the service never knows which one it talks to.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leaderboard {

// The longest top list the board serves.
constexpr int kTopRows = 100;

// How long a submission's key is kept. The game retries a submission until it is answered, so a
// retry comes within minutes; a repeat after this counts as a new submission, which changes
// nothing on the board but the name, as each player keeps their best.
constexpr std::int64_t kSubmissionKeptSeconds = 7 * 24 * 60 * 60;

// One player's place on the board. Ranks start at 1; equal scores rank by who reached them first.
struct Standing {
    std::string player;  // the install's random id; never shown to other players
    std::string name;
    std::int64_t score = 0;
    std::int64_t rank = 0;
};

// One submission as the service has checked it.
struct Score {
    std::string player;
    std::string name;
    std::int64_t score = 0;
    std::string submission;  // the idempotency key the game made for this result
};

enum class SubmitOutcome {
    Stored,    // a new submission, now durable
    Repeated,  // the same submission again: nothing changed
    Conflict,  // the key was used before for another result
};

struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::Stored;
    Standing standing;  // the player's place after the submission (not for a conflict)
};

// A store that cannot do its work (connection lost, disk failing). The service answers 503.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BoardStore {
public:
    virtual ~BoardStore() = default;

    // Durable before it returns. Safe to call from many threads at once, as are all below.
    virtual SubmitResult Submit(const Score& score) = 0;
    // The best `limit` players, highest first.
    virtual std::vector<Standing> Top(int limit) = 0;
    virtual std::optional<Standing> Find(const std::string& player) = 0;
    // False when the player has no row.
    virtual bool Remove(const std::string& player) = 0;
    // A number that changes whenever the best kTopRows rows may have changed (a row entering or
    // leaving them, a score or name among them), also when another process sharing the store
    // changed them. An answer built from Top() read after this number can be served for as long
    // as it stays the same.
    virtual std::uint64_t TopVersion() = 0;
    // Whether the store answers now.
    virtual bool Healthy() = 0;
    virtual const char* Kind() const = 0;
};

}  // namespace leaderboard
