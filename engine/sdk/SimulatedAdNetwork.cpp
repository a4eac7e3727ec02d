// The simulated network's three kinds of ad. Each object shares a small life record with the
// tasks it posts to the SDK thread: a task raises events only while the object lives, under the
// record's lock, so a released object is never touched.
#include "engine/sdk/SimulatedAdNetwork.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdUiParts.h"
#include "engine/sdk/BannerStrip.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAdOverlay.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardedVideoAd.h"
#include "engine/sdk/SdkWorker.h"

#include <atomic>
#include <functional>

namespace engine {
namespace {

// Acts out an ad SDK with timers: a load waits the configured delay on the worker and then reports
// success or failure, and a show uses up the loaded flag and opens an overlay whose callbacks go
// back to the worker. Events are thus raised from worker tasks, one at a time. Videos and
// interstitials draw their fill from the network's seeded generator; banners fill whenever the
// network is enabled. The ads keep a plain reference to the network, which must outlive them.
constexpr const char* kNoFill = "No fill";

// The mutex is recursive because a listener, called with it held, may release its own ad, and Kill
// then locks it again on the same thread. The flags are atomic since IsLoaded and Show use them
// without the lock.
struct Life {
    std::recursive_mutex mutex;
    bool alive = true;
    std::atomic<bool> loading{false};
    std::atomic<bool> loaded{false};
};

// Runs `raise` on the SDK thread after `seconds`, if the object still lives then.
void PostWhileAlive(const std::shared_ptr<SdkWorker>& worker, const std::shared_ptr<Life>& life,
                    std::function<void()> raise, double seconds = 0) {
    worker->Post(
        [weak = std::weak_ptr<Life>(life), raise = std::move(raise)] {
            const std::shared_ptr<Life> held = weak.lock();
            if (!held)
                return;
            // Held while the listeners run, so a Kill on another thread waits for them; a listener
            // must not wait for that thread in turn.
            const std::lock_guard lock(held->mutex);
            // An overlay callback or a banner strip can keep the record after its ad is gone, so
            // finding the record is not enough.
            if (held->alive)
                raise();
        },
        seconds);
}

// A callback for the main thread that posts to the SDK thread, if both are still there.
std::function<void()> LaterOnWorker(const std::shared_ptr<SdkWorker>& worker, const std::shared_ptr<Life>& life,
                                    std::function<void()> raise) {
    // The worker is held weakly so that an overlay left open does not prolong its life.
    return [weakWorker = std::weak_ptr<SdkWorker>(worker), life, raise = std::move(raise)] {
        if (const std::shared_ptr<SdkWorker> held = weakWorker.lock())
            PostWhileAlive(held, life, raise);
    };
}

void Kill(Life& life) {
    const std::lock_guard lock(life.mutex);
    life.alive = false;
    life.loaded = false;
}

// Starts a load unless one is in progress; `filled` was decided when the request came.
template <typename Ad>
void StartLoad(Ad& ad, SimulatedAdNetwork& network, const std::shared_ptr<Life>& life) {
    if (life->loading.exchange(true))
        return;
    // Drawn after the check above, so a repeated request during a load takes no number from the
    // sequence.
    const bool filled = network.NextLoadFills();
    PostWhileAlive(
        network.Worker(), life,
        [&ad, life = life.get(), filled] {
            // Cleared before the event, so that a listener can start the next load at once.
            life->loading = false;
            if (filled) {
                life->loaded = true;
                ad.OnAdLoaded.Raise(&ad, {});
            } else {
                // The loaded flag is left alone: a failed reload does not take away an ad that an
                // earlier load brought.
                ad.OnAdFailedToLoad.Raise(&ad, {kNoFill});
            }
        },
        network.Settings().delaySeconds);
}

class SimulatedRewardedVideo : public RewardedVideoAd {
public:
    explicit SimulatedRewardedVideo(SimulatedAdNetwork& network) : network(network) {}
    ~SimulatedRewardedVideo() override { Kill(*life); }

    void LoadAd(const AdRequest&, const std::string&) override { StartLoad(*this, network, life); }
    bool IsLoaded() const override { return life->loaded; }

    void Show() override {
        // One load allows one show: the exchange lets a single caller through, and it spends the
        // load even when no Application exists.
        if (!life->loaded.exchange(false) || !Application::Exists())
            return;
        const auto& worker = network.Worker();
        // Posted before the overlay opens, so these events are queued ahead of the reward and the
        // close.
        PostWhileAlive(worker, life, [this] {
            OnAdOpening.Raise(this, {});
            OnAdStarted.Raise(this, {});
        });
        FullScreenAdContent content;
        content.kind = FullScreenAdContent::Kind::RewardedVideo;
        content.playSeconds = network.Settings().videoSeconds;
        content.houseAd = adui::Pick(network.Settings().houseAdRussian, network.Settings().houseAd);
        const AdReward reward{network.Settings().rewardType, network.Settings().rewardAmount};
        FullScreenAdOverlay::Open(content,
                                  LaterOnWorker(worker, life, [this, reward] { OnAdRewarded.Raise(this, reward); }),
                                  LaterOnWorker(worker, life, [this] { OnAdClosed.Raise(this, {}); }));
    }

private:
    SimulatedAdNetwork& network;
    std::shared_ptr<Life> life = std::make_shared<Life>();
};

class SimulatedInterstitial : public InterstitialAd {
public:
    explicit SimulatedInterstitial(SimulatedAdNetwork& network) : network(network) {}
    ~SimulatedInterstitial() override { Kill(*life); }

    void LoadAd(const AdRequest&) override {
        // Without this check a destroyed ad would still use up a draw for a load that can raise
        // nothing.
        if (IsAlive())
            StartLoad(*this, network, life);
    }
    bool IsLoaded() const override { return life->loaded; }

    void Show() override {
        if (!life->loaded.exchange(false) || !Application::Exists())
            return;
        const auto& worker = network.Worker();
        PostWhileAlive(worker, life, [this] { OnAdOpening.Raise(this, {}); });
        FullScreenAdContent content;
        content.kind = FullScreenAdContent::Kind::Interstitial;
        content.closeLockSeconds = network.Settings().interstitialLock;
        content.houseAd = adui::Pick(network.Settings().houseAdRussian, network.Settings().houseAd);
        FullScreenAdOverlay::Open(content, {}, LaterOnWorker(worker, life, [this] { OnAdClosed.Raise(this, {}); }));
    }

    // An overlay already open is not closed by this, but its close raises no event any more.
    void Destroy() override { Kill(*life); }

private:
    bool IsAlive() {
        const std::lock_guard lock(life->mutex);
        return life->alive;
    }

    SimulatedAdNetwork& network;
    std::shared_ptr<Life> life = std::make_shared<Life>();
};

class SimulatedBanner : public BannerView {
public:
    explicit SimulatedBanner(SimulatedAdNetwork& network) : network(network) {}
    ~SimulatedBanner() override { Destroy(); }

    // Main thread: the strip is a scene object. It stays blank until the load completes.
    void LoadAd(const AdRequest&) override {
        {
            const std::lock_guard lock(life->mutex);
            if (!life->alive)
                return;
        }
        // The loading flag is not set here, so each request while disabled gets its own failure
        // event.
        if (!network.Settings().enabled) {
            PostWhileAlive(
                network.Worker(), life, [this] { OnAdFailedToLoad.Raise(this, {kNoFill}); },
                network.Settings().delaySeconds);
            return;
        }
        // The strip is kept for later loads. Its check shares the life record, so it can still be
        // called after the banner is gone and then gives false.
        if (!strip && Application::Exists())
            strip = &BannerStrip::Create(network.Settings().houseAdRussian, network.Settings().houseAd,
                                         [life = life] { return life->loaded.load(); });
        // A house ad is always there to fill a banner.
        if (life->loading.exchange(true) || life->loaded)
            return;
        PostWhileAlive(
            network.Worker(), life,
            [this] {
                life->loading = false;
                life->loaded = true;
                OnAdLoaded.Raise(this, {});
            },
            network.Settings().delaySeconds);
    }

    void Destroy() override {
        Kill(*life);
        if (strip && Application::Exists())
            engine::Destroy(strip->gameObject());
        // Lets the destructor call Destroy again after the game has done so.
        strip = nullptr;
    }

private:
    SimulatedAdNetwork& network;
    std::shared_ptr<Life> life = std::make_shared<Life>();
    Ref<BannerStrip> strip;
};

}  // namespace

// The seed is read from settings because chosen has been moved from; settings must therefore be
// declared before randomState.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings chosen)
    : settings(std::move(chosen)),
      randomState(settings.seed),
      worker(std::make_shared<SdkWorker>()),
      rewarded(std::make_unique<SimulatedRewardedVideo>(*this)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Initialize(const std::string&) {
    const std::lock_guard lock(mutex);
    ++initialized;
}

int SimulatedAdNetwork::initializeCount() const {
    const std::lock_guard lock(mutex);
    return initialized;
}

std::unique_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<SimulatedBanner>(*this);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string&) {
    return std::make_unique<SimulatedInterstitial>(*this);
}

RewardedVideoAd& SimulatedAdNetwork::RewardedVideo() {
    return *rewarded;
}

bool SimulatedAdNetwork::NextLoadFills() {
    if (!settings.enabled)
        return false;
    // Loads can be requested from the main thread and from listeners on the worker, and both
    // advance the same state.
    const std::lock_guard lock(mutex);
    // splitmix64: the same seed fails the same loads on every machine.
    std::uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits become a number from 0 up to but not including 1, so a fill of 0 always
    // fails and a fill of 1 always succeeds. With z >> 11 equal to 2^52 the draw is 0.5, which
    // fills at 0.6 but not at 0.5.
    const double draw = static_cast<double>(z >> 11) * 0x1.0p-53;
    return draw < settings.fill;
}

}  // namespace engine
