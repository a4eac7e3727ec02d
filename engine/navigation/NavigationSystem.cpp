// The crowd's frame: agent settings and teleports in, one crowd update, positions out.
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Profiler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <algorithm>

namespace engine {

// Runs the listed agents on one crowd over the current mesh. AddAgent and RemoveAgent keep the
// list and each agent's system pointer in step, without owning the agents; SetNavMesh rebuilds the
// crowd and AfterUpdate steps it. The crowd may be null while agents are listed: they then wait
// for a mesh to join.
NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // The agents are not owned and may outlive the system, so their pointers to it are cleared.
    // The mesh, a member, goes after this body and so after the crowd that uses it.
    for (NavMeshAgent* agent : agents)
        agent->system = nullptr;
    dtFreeCrowd(agentCrowd);
}

NavigationSystem* NavigationSystem::Find() {
    return Application::Exists() ? Application::Get().GetSystem<NavigationSystem>() : nullptr;
}

NavigationSystem* NavigationSystem::Get() {
    if (!Application::Exists()) {
        Log::Error("navigation: there is no application to run agents in");
        return nullptr;
    }
    Application& application = Application::Get();
    if (auto* existing = application.GetSystem<NavigationSystem>())
        return existing;
    return static_cast<NavigationSystem*>(&application.AddSystem(std::make_unique<NavigationSystem>()));
}

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMeshData> replacement) {
    // Order matters: agents leave while their crowd still exists, and the crowd is freed before
    // the mesh it points to.
    for (NavMeshAgent* agent : agents)
        agent->LeaveCrowd();
    dtFreeCrowd(agentCrowd);
    agentCrowd = nullptr;
    data = std::move(replacement);
    if (!data)
        return;
    agentCrowd = dtAllocCrowd();
    if (!agentCrowd || !agentCrowd->init(kMaxAgents, kMaxAgentRadius, &data->mesh())) {
        Log::Error("navigation: could not start the crowd on the new mesh");
        dtFreeCrowd(agentCrowd);
        agentCrowd = nullptr;
        return;
    }
    for (NavMeshAgent* agent : agents)
        agent->JoinCrowd(agent->transform().position());
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.system == this)
        return;
    agents.push_back(&agent);
    agent.system = this;
    if (agentCrowd)
        agent.JoinCrowd(agent.transform().position());
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.system != this)
        return;
    agent.LeaveCrowd();
    agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
    agent.system = nullptr;
}

void NavigationSystem::AfterUpdate() {
    const Profiler::Scope profile("navigation");
    const float dt = Time::deltaTime();
    if (!agentCrowd || agents.empty() || dt <= 0)
        return;
    // One crowd update moves all agents, so each has to hand in its input before it and read its
    // result after. Neither hook may add or remove agents, as that would change the list being
    // walked.
    for (NavMeshAgent* agent : agents)
        agent->BeforeCrowdUpdate();
    agentCrowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents)
        agent->AfterCrowdUpdate(dt);
}

}  // namespace engine
