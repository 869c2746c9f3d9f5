/*
 * Turns the scene's sources into a navigation mesh, answers point, path and ray queries on it, and
 * walks a Detour crowd over it. A build replaces mesh, query object and crowd together, then puts
 * the registered agents into the new crowd. Each frame the agents' settings go into the crowd, the
 * crowd steps, and its positions come back to the objects. An agent may be registered in agents_
 * yet stand outside the crowd, which a crowdIndex_ of -1 marks. The const queries write to the
 * shared scratch buffers polys_ and straight_, so they must not run at the same time.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"

namespace engine {

// References are passed to Detour as unsigned int pointers, here and in the polys_ buffer, so a
// Detour built with 64-bit references must not compile.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh keeps polygon references as unsigned int");

namespace {

// Sizes the scratch buffers and caps what a query may write to them. A longer path is cut at 256
// polygons, and findPath then reports it as partial.
constexpr int maxPathPolygons = 256;
// Nodes available to one path search. A search that runs out of them returns the best partial path
// it has found.
constexpr int maxSearchNodes = 2048;
// How far off the mesh a destination may lie (the target on a prop, or in a jump): half extents in metres.
constexpr Vec3 destinationExtents{2.0f, 4.0f, 2.0f};
constexpr float infinity = std::numeric_limits<float>::infinity();

// Relies on a Vec3 holding x, y and z as three adjacent floats, which is how Detour reads and
// writes points.
const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// ---- geometry of the sources ----

void addBox(NavGeometry& g, const NavMeshSource& s, bool walkable) {
    const Mat4 world = s.transform().localToWorldMatrix();
    const int first = g.vertexCount();
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side along x, y and z, so corner 5 (binary 101) lies at
        // +x, -y, +z. The face table depends on this numbering.
        const Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        corner[i] = Vec3(world * Vec4(s.center + s.size * sign, 1.0f));
        g.addVertex(corner[i]);
    }
    const Vec3 middle = Vec3(world * Vec4(s.center, 1.0f));
    // Each face as its four corners in order round its edge. Every triangle is turned to face outwards
    // (clockwise seen from outside), whatever the transform, so top faces are walkable even when mirrored.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Compares the triangle's normal with the direction from the box's middle to the triangle. For
    // a unit box the top triangle 2, 3, 7 has normal (0, -1, 0) and the outward direction has y
    // 0.5; the dot product is -0.5, so it is added as 2, 7, 3.
    auto addOutward = [&](int a, int b, int c) {
        const Vec3 normal = glm::cross(corner[b] - corner[a], corner[c] - corner[a]);
        const Vec3 centroid = (corner[a] + corner[b] + corner[c]) / 3.0f;
        if (glm::dot(normal, centroid - middle) < 0) std::swap(b, c);
        g.addTriangle(first + a, first + b, first + c, walkable);
    };
    for (const auto& f : faces) {
        addOutward(f[0], f[1], f[2]);
        addOutward(f[0], f[2], f[3]);
    }
}

// "" when the mesh was added, otherwise what is wrong with it.
std::string addMesh(NavGeometry& g, const NavMeshSource& s, bool walkable) {
    const int count = static_cast<int>(s.vertices.size());
    // Both checks run before anything is added, so a rejected mesh leaves the geometry untouched.
    if (s.indices.size() % 3 != 0) return "the index count " + std::to_string(s.indices.size()) + " is not a multiple of 3";
    for (int i : s.indices)
        if (i < 0 || i >= count) return "index " + std::to_string(i) + " is outside the " + std::to_string(count) + " vertices";
    const Mat4 world = s.transform().localToWorldMatrix();
    // A mirroring transform turns clockwise triangles anticlockwise; turn them back.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    // The source's indices count from its own first vertex, so they are shifted past the vertices
    // already gathered: with 8 there, index 2 becomes 10.
    const int first = g.vertexCount();
    for (const Vec3& v : s.vertices) g.addVertex(Vec3(world * Vec4(v, 1.0f)));
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        const int a = first + s.indices[t], b = first + s.indices[t + 1], c = first + s.indices[t + 2];
        if (mirrored)
            g.addTriangle(a, c, b, walkable);
        else
            g.addTriangle(a, b, c, walkable);
    }
    return {};
}

bool isPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The way along the agent's next corners to its target when the target is among them; infinity when the
// path goes on beyond them. The corners are those of the last crowd update, ending at the current target.
float distanceOverCorners(const dtCrowdAgent& ag) {
    // An agent at the origin with corners (3, 0, 0) and (3, 0, 4), the second being the target,
    // gets 3 + 4 = 7.
    const Vec3 target = vec(ag.corridor.getTarget());
    const Vec3 position = vec(ag.npos);
    if (ag.ncorners == 0) return glm::distance(position, target);
    // Without the end flag the last known corner is only a turn on the way, and the length beyond
    // it is unknown here.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return infinity;
    float sum = 0;
    Vec3 from = position;
    // The loop leaves out the last corner, which is the path's end. The corridor's target stands
    // in for it, so a target moved since the last crowd update is measured where it is now.
    for (int i = 0; i + 1 < ag.ncorners; ++i) {
        const Vec3 corner = vec(&ag.cornerVerts[3 * i]);
        sum += glm::distance(from, corner);
        from = corner;
    }
    return sum + glm::distance(from, target);
}

}  // namespace

// Detour's objects come from its own allocator and must go back through its matching free
// functions, not through delete.
void NavMesh::Deleters::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavMesh::Deleters::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

NavMesh::NavMesh(Engine& engine)
    : engine_(engine), filter_(std::make_unique<dtQueryFilter>()), polys_(maxPathPolygons), straight_(3 * maxPathPolygons) {}

// Defined here, where dtQueryFilter is a complete type, because destroying filter_ needs its full
// definition.
NavMesh::~NavMesh() = default;

// ---- building ----

bool NavMesh::build() {
    const NavMeshSettings* sceneSettings = engine_.findObjectOfType<NavMeshSettings>();
    settings_ = sceneSettings ? static_cast<const NavMeshBuildSettings&>(*sceneSettings) : NavMeshBuildSettings{};

    NavGeometry geometry;
    for (NavMeshSource* s : engine_.findObjectsOfType<NavMeshSource>()) {
        if (!s->isActiveAndEnabled()) continue;
        const bool walkable = s->area == NavMeshArea::Walkable;
        if (s->shape == NavMeshShape::Box) {
            addBox(geometry, *s, walkable);
        } else if (std::string problem = addMesh(geometry, *s, walkable); !problem.empty()) {
            // One bad source costs only itself; the others still make up the mesh.
            engine_.log().error("NavMeshSource on " + s->object().path() + ": " + problem + "; left out of the navigation mesh");
        }
    }

    NavMeshBuildResult result =
        cacheDirectory_.empty()
            ? buildNavMesh(geometry, settings_)
            : buildNavMeshCached(geometry, settings_,
                                 NavMeshCache(cacheDirectory_, [this](const std::string& w) { engine_.log().warning(w); }));
    if (!result.error.empty()) engine_.log().error("navigation mesh not built: " + result.error);
    // The crowd and the query object keep pointers to the mesh, so both go before it is replaced.
    crowd_.reset();
    query_.reset();
    navMesh_ = std::move(result.mesh);
    if (navMesh_) {
        query_.reset(dtAllocNavMeshQuery());
        if (!query_ || dtStatusFailed(query_->init(navMesh_.get(), maxSearchNodes))) {
            engine_.log().error("navigation mesh not built: Detour could not set up its queries");
            // Dropping both together keeps query_ set exactly when navMesh_ is, so a test of
            // either one answers for both.
            query_.reset();
            navMesh_.reset();
        }
    }
    // Needed even when no mesh came out, because it also marks the agents as outside the crowd.
    resetCrowd(crowdCapacity_);
    return hasMesh();
}

void NavMesh::sceneActivated(Engine&, Scene&) { build(); }

// ---- queries ----

const dtQueryFilter& NavMesh::filter() const { return *filter_; }

// On success query_ is known to exist, and callers use it afterwards without testing it again.
// Detour also reports success when the search box holds no polygon, which only a ref of 0 reveals.
bool NavMesh::nearestPoint(const Vec3& point, const Vec3& halfExtents, unsigned int& ref, Vec3& nearest) const {
    if (!query_) return false;
    ref = 0;
    float found[3];
    if (dtStatusFailed(query_->findNearestPoly(raw(point), raw(halfExtents), &filter(), &ref, found)) || ref == 0)
        return false;
    nearest = vec(found);
    return true;
}

std::optional<NavMeshHit> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
    unsigned int ref = 0;
    NavMeshHit hit;
    // Written as a negated comparison so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0) || !nearestPoint(point, Vec3(maxDistance), ref, hit.position)) return std::nullopt;
    hit.distance = glm::distance(point, hit.position);
    // The search box reaches further at its corners than along its axes: with a maxDistance of 1,
    // a point 0.9 away on both x and y passes the box but is 1.27 away.
    if (hit.distance > maxDistance) return std::nullopt;
    return hit;
}

bool NavMesh::findPath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    // Reset first, so that each early return leaves an invalid path without corners from an
    // earlier query.
    path.status = NavMeshPathStatus::Invalid;
    path.corners.clear();
    // An end may lie up to two agent radii to the side and one agent height above or below the
    // mesh.
    const Vec3 extents{2 * settings_.agentRadius, settings_.agentHeight, 2 * settings_.agentRadius};
    unsigned int startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!nearestPoint(from, extents, startRef, start) || !nearestPoint(to, extents, endRef, end)) return false;
    int polyCount = 0;
    const dtStatus found =
        query_->findPath(startRef, endRef, raw(start), raw(end), &filter(), polys_.data(), &polyCount, maxPathPolygons);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    // A partial path stops in the polygon nearest the goal: end it at the point of that polygon nearest the goal.
    const bool partial = polys_[static_cast<std::size_t>(polyCount - 1)] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    if (partial) query_->closestPointOnPoly(polys_[static_cast<std::size_t>(polyCount - 1)], raw(end), &end.x, nullptr);
    int cornerCount = 0;
    query_->findStraightPath(raw(start), raw(end), polys_.data(), polyCount, straight_.data(), nullptr, nullptr,
                             &cornerCount, maxPathPolygons);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(vec(&straight_[3 * static_cast<std::size_t>(i)]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

std::optional<NavMeshHit> NavMesh::raycast(const Vec3& from, const Vec3& to) const {
    const Vec3 extents{2 * settings_.agentRadius, settings_.agentHeight, 2 * settings_.agentRadius};
    unsigned int startRef = 0;
    Vec3 start;
    if (!nearestPoint(from, extents, startRef, start)) return NavMeshHit{from, Vec3(0), 0.0f};
    float t = 0;
    Vec3 normal{0, 0, 0};
    int visited = 0;
    if (dtStatusFailed(query_->raycast(startRef, raw(start), raw(to), &filter(), &t, &normal.x, polys_.data(), &visited,
                                       maxPathPolygons)))
        return NavMeshHit{from, Vec3(0), 0.0f};
    // Otherwise t is the fraction of the way from start to `to`: a ray from x = 0 to x = 10 with t
    // = 0.3 hits at x = 3. The height is interpolated along the ray, not read from the mesh
    // surface.
    if (t > 1.0f) return std::nullopt;  // Detour's "no wall on the way"
    NavMeshHit hit;
    hit.position = start + (to - start) * t;
    hit.normal = normal;
    hit.distance = glm::distance(start, hit.position);
    return hit;
}

// ---- the crowd ----

Vec3 NavMesh::placementExtents(const NavMeshAgent& agent) const {
    return {2 * agent.radius, agent.height, 2 * agent.radius};
}

// Doubles the capacity until the registered agents fit, so 130 agents turn 64 into 256. The
// capacity passed in must be above zero for doubling to get there.
void NavMesh::resetCrowd(int capacity) {
    crowd_.reset();
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    crowdCapacity_ = capacity;
    // The old indices belong to the discarded crowd. Left in place, they would make placeAgent
    // remove whichever agent holds that index in the new one.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    if (!navMesh_) return;
    crowd_.reset(dtAllocCrowd());
    // Detour sizes its neighbour grid and search extents from the largest radius, so it has to
    // cover the mesh's setting and the agents alike.
    float widest = settings_.agentRadius;
    for (NavMeshAgent* a : agents_) widest = std::max(widest, a->radius);
    if (!crowd_ || !crowd_->init(capacity, widest, navMesh_.get())) {
        engine_.log().error("navigation agents: Detour could not set up a crowd of " + std::to_string(capacity));
        crowd_.reset();
        return;
    }
    // Everyone rejoins where their object stands. (Agents enabled by a scene load joined the old mesh for a
    // moment; the new scene's mesh is built right after and places them again.)
    for (NavMeshAgent* a : agents_) {
        // An agent too far from the mesh stays registered and keeps its destination, so a later
        // reset can try it again.
        if (!placeAgent(*a, a->transform().position())) continue;
        if (a->hasDestination_) setAgentDestination(*a, a->destination_);
    }
}

void NavMesh::addAgent(NavMeshAgent& agent) {
    agent.slot_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    agent.position_ = agent.transform().position();
    // The agent is already in the list, so a reset places it along with the others. With room for
    // 64, the 65th agent causes the growth to 128.
    if (static_cast<int>(agents_.size()) > crowdCapacity_)
        resetCrowd(crowdCapacity_ * 2);
    else
        placeAgent(agent, agent.position_);
}

void NavMesh::removeAgent(NavMeshAgent& agent) {
    if (agent.slot_ < 0) return;
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    // The last agent fills the gap, which avoids shifting the list but does not keep its order:
    // removing slot 1 of 4 moves slot 3 there. If the agent is itself the last, it is given its
    // own slot again, so slot_ may become -1 only afterwards.
    NavMeshAgent* last = agents_.back();
    agents_[static_cast<std::size_t>(agent.slot_)] = last;
    last->slot_ = agent.slot_;
    agents_.pop_back();
    agent.slot_ = -1;
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = false;
}

bool NavMesh::placeAgent(NavMeshAgent& agent, const Vec3& position) {
    unsigned int ref = 0;
    Vec3 onMesh;
    if (!crowd_ || !nearestPoint(position, placementExtents(agent), ref, onMesh)) return false;
    // Done only once a point on the mesh is found, so a failed placement leaves the agent where it
    // was in the crowd.
    if (agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    p.maxSpeed = agent.speed;
    // These multiples of the radius are repeated in syncParameters and must stay the same there. A
    // radius of 0.5 gives 6 and 15.
    p.collisionQueryRange = agent.radius * 12.0f;
    p.pathOptimizationRange = agent.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.userData = &agent;
    agent.crowdIndex_ = crowd_->addAgent(raw(onMesh), &p);
    agent.position_ = onMesh;
    // Detour returns -1 when the crowd has no free place.
    return agent.crowdIndex_ >= 0;
}

bool NavMesh::setAgentDestination(NavMeshAgent& agent, const Vec3& point) {
    unsigned int ref = 0;
    Vec3 target;
    if (!crowd_ || agent.crowdIndex_ < 0 || !nearestPoint(point, destinationExtents, ref, target)) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // A destination that moves within the polygon it was in (a chased target) keeps the path: only its end
    // follows, so an agent told every frame never waits for a new path.
    const bool samePolygon = ref == ag->targetRef;
    // The corridor's last polygon is checked as well, because a partial path ends short of the
    // target's polygon and its end cannot simply be shifted.
    if (samePolygon && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() == ref) {
        ag->corridor.moveTargetPosition(raw(target), query_.get(), &filter());
        dtVcopy(ag->targetPos, raw(target));
    } else if (samePolygon && isPending(ag->targetState)) {
        // The crowd reads targetPos as the pending search proceeds, so updating it is enough and
        // the search is not started over.
        dtVcopy(ag->targetPos, raw(target));
    } else if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, raw(target))) {
        return false;
    }
    agent.hasDestination_ = true;
    // Keeps the point as asked for, not the snapped one, so that resetCrowd can look it up afresh
    // on a new mesh.
    agent.destination_ = point;
    return true;
}

void NavMesh::resetAgentPath(NavMeshAgent& agent) {
    // Cleared even for an agent outside the crowd, otherwise the next reset would send it off
    // again.
    agent.hasDestination_ = false;
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

void NavMesh::moveAgentTo(NavMeshAgent& agent, const Vec3& position) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // Slides along the mesh surface from the current place, so a wall in between stops the agent
    // at the edge. The position reached is therefore read back from the corridor.
    ag->corridor.movePosition(raw(position), query_.get(), &filter());
    dtVcopy(ag->npos, ag->corridor.getPos());
    agent.position_ = vec(ag->npos);
    if (agent.updatePosition) agent.transform().setPosition(agent.position_);
}

const dtCrowdAgent* NavMesh::crowdAgent(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getAgent(agent.crowdIndex_) : nullptr;
}

float NavMesh::remainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = crowdAgent(agent);
    if (!ag || !agent.hasDestination_ || ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0;
    // A target still waiting for its path, or one whose path failed, has no length to measure.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return infinity;
    if (const float near = distanceOverCorners(*ag); near != infinity) return near;
    // The crowd keeps only the next few corners, so for a longer way the whole corridor is
    // straightened and its segments summed. Fewer than two points give 0.
    int count = 0;
    query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             straight_.data(), nullptr, nullptr, &count, maxPathPolygons);
    float sum = 0;
    for (int i = 1; i < count; ++i)
        sum += glm::distance(vec(&straight_[3 * static_cast<std::size_t>(i - 1)]), vec(&straight_[3 * static_cast<std::size_t>(i)]));
    return sum;
}

// The speed the crowd is given this frame: none when stopped or within the stopping distance; without
// auto-braking, enough to cancel the crowd's slow-down over the last two radii of the path.
float NavMesh::crowdSpeed(const NavMeshAgent& agent, const dtCrowdAgent& ag) const {
    if (agent.stopped_) return 0;
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return agent.speed;
    if (distanceOverCorners(ag) <= agent.stoppingDistance) return 0;
    const bool endInSight = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    const float slowDown = 2 * agent.radius;
    if (!agent.autoBraking && endInSight) {
        const float toEnd = dtVdist2D(ag.npos, &ag.cornerVerts[3 * (ag.ncorners - 1)]);
        // Detour scales the speed by toEnd / slowDown on this stretch. With speed 3, radius 0.5
        // and 0.25 to go, 12 is passed on and scaled by 0.25 back to 3. The lower bound prevents
        // division by zero and caps the result at 20 times the agent's speed.
        if (toEnd < slowDown) return agent.speed * slowDown / std::max(toEnd, 0.05f * slowDown);
    }
    return agent.speed;
}

void NavMesh::syncParameters(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const float speed = crowdSpeed(agent, *ag);
    const dtCrowdAgentParams& p = ag->params;
    if (speed == p.maxSpeed && agent.acceleration == p.maxAcceleration && agent.radius == p.radius && agent.height == p.height)
        return;
    // Starts from the crowd's own copy, so the flags, separation weight and user data set by
    // placeAgent carry over.
    dtCrowdAgentParams changed = p;
    changed.maxSpeed = speed;
    changed.maxAcceleration = agent.acceleration;
    changed.radius = agent.radius;
    changed.height = agent.height;
    changed.collisionQueryRange = agent.radius * 12.0f;
    changed.pathOptimizationRange = agent.radius * 30.0f;
    crowd_->updateAgentParameters(agent.crowdIndex_, &changed);
}

void NavMesh::applyMove(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    agent.position_ = vec(ag->npos);
    Transform& t = agent.transform();
    if (agent.updatePosition) t.setPosition(agent.position_);
    // The last creeping into a stop wavers with the crowd's velocity sampling: it does not turn the object.
    const Vec3 flat{ag->vel[0], 0.0f, ag->vel[2]};
    // An agent of speed 3 turns only when moving faster than 0.3. Height is left out of the
    // direction, so the object stays upright on slopes.
    const float turningSpeed = 0.1f * agent.speed;
    if (agent.updateRotation && glm::dot(flat, flat) > turningSpeed * turningSpeed)
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(flat), agent.angularSpeed * dt));
}

void NavMesh::afterUpdate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    if (!crowd_ || dt <= 0) return;
    // Parameters go in before the step so that a stop or a speed change made this frame already
    // counts in it. The test of crowdIndex_ is what lets syncParameters and applyMove use the
    // crowd agent unchecked.
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) syncParameters(*a);
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) applyMove(*a, dt);
}

}  // namespace engine
