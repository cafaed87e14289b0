// SPDX-License-Identifier: MIT
// The browser build's navigation: Recast builds the mesh and Detour answers the queries and walks the crowd,
// both from the npm build of Recast/Detour for WebAssembly. The game's C++ calls these synchronously (the
// module is loaded before the game starts) with plain numbers and its own memory, so the mesh, the settings
// and the steps are the desktop's: the game computes the build's configuration and this file runs Recast's
// steps in the desktop's order.
import * as rc from "./recast/recast-navigation-core.js";

const { Raw } = rc;
const kMaxPathPolys = 256;
const kMaxCorners = 128;
const kWalkFlag = 1;
const kDrawOffMeshLinks = 1;  // DU_DRAWNAVMESH_OFFMESHCONS

const meshes = new Map();  // handle -> { navMesh, query, crowd, extents }
let nextHandle = 1;

function log(level, text) {
  (level === "error" ? console.error : console.warn)("nav: " + text);
}

// The game's memory as numbers. A threaded game's memory may have grown on another thread since this one
// last looked: gpViews (set by the game) renews the views first.
const F32 = (module) => (module.gpViews(), module.HEAPF32);
const I32 = (module) => (module.gpViews(), module.HEAP32);

const v3 = (x, y, z) => ({ x, y, z });
const arr = (p) => [p.x, p.y, p.z];

function build(module, verticesPtr, vertexCount, indicesPtr, indexCount, configPtr, outPtr) {
  const c = F32(module).subarray(configPtr >> 2, (configPtr >> 2) + 25);
  const [cs, ch, slope, walkableHeight, walkableClimb, walkableRadius, maxEdgeLen, maxError, minRegion,
         mergeRegion, nvp, sampleDist, sampleMaxError, bx0, by0, bz0, bx1, by1, bz1, width, height,
         agentHeight, agentRadius, agentClimb, maxAgents] = c;
  const verts = new rc.FloatArray();
  verts.copy(F32(module).subarray(verticesPtr >> 2, (verticesPtr >> 2) + vertexCount * 3));
  const tris = new rc.IntArray();
  tris.copy(I32(module).subarray(indicesPtr >> 2, (indicesPtr >> 2) + indexCount));
  const triangleCount = Math.floor(indexCount / 3);
  const areas = new rc.UnsignedCharArray();
  areas.copy(new Uint8Array(triangleCount));
  const context = new rc.RecastBuildContext();
  const bmin = [bx0, by0, bz0];
  const bmax = [bx1, by1, bz1];
  const solid = rc.allocHeightfield();
  const compact = rc.allocCompactHeightfield();
  const contours = rc.allocContourSet();
  const polyMesh = rc.allocPolyMesh();
  const detail = rc.allocPolyMeshDetail();
  const free = () => {
    for (const entry of context.logs || []) {
      if (entry.category === rc.Recast.RC_LOG_ERROR) log("error", entry.msg);
      else if (entry.category === rc.Recast.RC_LOG_WARNING) log("warning", entry.msg);
    }
    rc.freeHeightfield(solid);
    rc.freeCompactHeightfield(compact);
    rc.freeContourSet(contours);
    rc.freePolyMesh(polyMesh);
    rc.freePolyMeshDetail(detail);
    verts.destroy();
    tris.destroy();
    areas.destroy();
    context.destroy();
  };
  const step = (ok, what) => {
    if (!ok) log("error", "Recast could not " + what);
    return ok;
  };
  try {
    if (!step(rc.createHeightfield(context, solid, width, height, bmin, bmax, cs, ch), "make the height field")) return 0;
    rc.markWalkableTriangles(context, slope, verts, vertexCount, tris, triangleCount, areas);
    if (!step(rc.rasterizeTriangles(context, verts, vertexCount, tris, areas, triangleCount, solid, walkableClimb),
              "rasterize the triangles")) return 0;
    rc.filterLowHangingWalkableObstacles(context, walkableClimb, solid);
    rc.filterLedgeSpans(context, walkableHeight, walkableClimb, solid);
    rc.filterWalkableLowHeightSpans(context, walkableHeight, solid);
    if (!step(rc.buildCompactHeightfield(context, walkableHeight, walkableClimb, solid, compact), "compact the height field")) return 0;
    if (!step(rc.erodeWalkableArea(context, walkableRadius, compact), "erode the walkable area")) return 0;
    if (!step(rc.buildDistanceField(context, compact), "build the distance field")) return 0;
    if (!step(rc.buildRegions(context, compact, 0, minRegion, mergeRegion), "build the regions")) return 0;
    if (!step(rc.buildContours(context, compact, maxError, maxEdgeLen, contours, rc.Recast.RC_CONTOUR_TESS_WALL_EDGES),
              "build the contours")) return 0;
    if (!step(rc.buildPolyMesh(context, contours, nvp, polyMesh), "build the polygon mesh")) return 0;
    if (!step(rc.buildPolyMeshDetail(context, polyMesh, compact, sampleDist, sampleMaxError, detail), "build the detail mesh")) return 0;
    const polygons = polyMesh.npolys();
    if (polygons === 0) return -1;
    for (let i = 0; i < polygons; ++i) {
      if (polyMesh.areas(i) === rc.Recast.RC_WALKABLE_AREA) polyMesh.setAreas(i, 0);
      polyMesh.setFlags(i, kWalkFlag);
    }
    const params = new rc.NavMeshCreateParams();
    params.setPolyMeshCreateParams(polyMesh);
    params.setPolyMeshDetailCreateParams(detail);
    params.raw.walkableHeight = agentHeight;
    params.raw.walkableRadius = agentRadius;
    params.raw.walkableClimb = agentClimb;
    params.raw.cs = cs;
    params.raw.ch = ch;
    params.raw.buildBvTree = true;
    const data = rc.createNavMeshData(params);
    if (!data.success) {
      log("error", "Detour could not make a navigation mesh from " + polygons + " polygons");
      return 0;
    }
    const navMesh = new rc.NavMesh();
    if (!navMesh.initSolo(data.navMeshData)) return 0;
    const query = new rc.NavMeshQuery(navMesh, { maxNodes: 2048 });
    const crowd = Raw.Detour.allocCrowd();
    crowd.init(maxAgents, Math.max(2.0, agentRadius * 4.0), navMesh.raw.getNavMesh());
    const avoidance = crowd.getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, avoidance);
    const horizontal = Math.max(2.0, agentRadius * 4.0);
    const handle = nextHandle++;
    meshes.set(handle, { navMesh, query, crowd, extents: v3(horizontal, Math.max(4.0, agentHeight * 2.0), horizontal) });
    const out = I32(module).subarray(outPtr >> 2, (outPtr >> 2) + 4);
    out[0] = polygons;
    out[1] = polyMesh.nverts();
    out[2] = detail.nverts();
    out[3] = detail.ntris();
    return handle;
  } finally {
    free();
  }
}

function release(handle) {
  const mesh = meshes.get(handle);
  if (!mesh) return;
  Raw.Detour.freeCrowd(mesh.crowd);
  mesh.query.destroy();
  mesh.navMesh.destroy();
  meshes.delete(handle);
}

// The nearest polygon to a point within the mesh's extents: { ref, point } or null.
function nearest(mesh, point) {
  const found = mesh.query.findNearestPoly(point, { halfExtents: mesh.extents });
  if (!found.success || !found.nearestRef) return null;
  return { ref: found.nearestRef, point: found.nearestPoint };
}

function writeVec(module, ptr, p) {
  F32(module)[ptr >> 2] = p.x;
  F32(module)[(ptr >> 2) + 1] = p.y;
  F32(module)[(ptr >> 2) + 2] = p.z;
}

// 1 and the point written when a polygon lies near, else 0.
function nearestPoint(module, handle, x, y, z, outPtr) {
  const mesh = meshes.get(handle);
  const found = mesh && nearest(mesh, v3(x, y, z));
  if (!found) return 0;
  writeVec(module, outPtr, found.point);
  return 1;
}

// The straight path's corners written to outPtr; returns the corner count, negative for a partial path,
// 0 for none.
function findPath(module, handle, fx, fy, fz, tx, ty, tz, outPtr, maxCorners) {
  const mesh = meshes.get(handle);
  if (!mesh) return 0;
  const start = nearest(mesh, v3(fx, fy, fz));
  const end = nearest(mesh, v3(tx, ty, tz));
  if (!start || !end) return 0;
  const found = mesh.query.findPath(start.ref, end.ref, start.point, end.point, { maxPathPolys: kMaxPathPolys });
  try {
    const count = found.polys.size;
    if (!found.success || count === 0) return 0;
    const last = found.polys.get(count - 1);
    const partial = last !== end.ref || rc.statusDetail(found.status, rc.Detour.DT_PARTIAL_RESULT);
    const goal = last !== end.ref ? mesh.query.closestPointOnPoly(last, end.point).closestPoint : end.point;
    const straight = mesh.query.findStraightPath(start.point, goal, found.polys,
                                                 { maxStraightPathPoints: Math.min(maxCorners, kMaxCorners) });
    const corners = straight.straightPathCount;
    const view = straight.straightPath.getHeapView();
    F32(module).set(view.subarray(0, corners * 3), outPtr >> 2);
    straight.straightPath.destroy();
    straight.straightPathFlags.destroy();
    straight.straightPathRefs.destroy();
    return partial ? -corners : corners;
  } finally {
    found.polys.destroy();
  }
}

// A walk along the surface: 1 with [point, normal] written when an edge stops it before `to`.
function raycast(module, handle, fx, fy, fz, tx, ty, tz, outPtr) {
  const mesh = meshes.get(handle);
  const start = mesh && nearest(mesh, v3(fx, fy, fz));
  if (!start) return 0;
  const hit = mesh.query.raycast(start.ref, start.point, v3(tx, ty, tz));
  if (!hit.success || hit.t > 1.0) return 0;
  const p = start.point;
  writeVec(module, outPtr, v3(p.x + (tx - p.x) * hit.t, p.y + (ty - p.y) * hit.t, p.z + (tz - p.z) * hit.t));
  writeVec(module, outPtr + 12, hit.hitNormal);
  return 1;
}

function agentParams(module, paramsPtr) {
  const [radius, height, acceleration, speed] = F32(module).subarray(paramsPtr >> 2, (paramsPtr >> 2) + 4);
  const params = new Raw.Module.dtCrowdAgentParams();
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = speed;
  params.collisionQueryRange = radius * 12.0;
  params.pathOptimizationRange = radius * 30.0;
  // anticipate turns, optimize visibility and topology, obstacle avoidance; no separation, as on desktop
  // (its push over the whole query range held a walker off its way for good behind one standing ahead)
  params.updateFlags = 1 | 8 | 16 | 2;
  params.obstacleAvoidanceType = 0;
  params.separationWeight = 0.0;
  params.queryFilterType = 0;
  return params;
}

// The agent's index in the crowd, or -1 (off the mesh or the crowd full); the point it stands on written.
function addAgent(module, handle, x, y, z, paramsPtr, outPtr) {
  const mesh = meshes.get(handle);
  const found = mesh && nearest(mesh, v3(x, y, z));
  if (!found) return -2;
  const params = agentParams(module, paramsPtr);
  const index = mesh.crowd.addAgent(arr(found.point), params);
  Raw.destroy(params);
  writeVec(module, outPtr, found.point);
  return index;
}

function updateAgent(module, handle, index, paramsPtr) {
  const mesh = meshes.get(handle);
  if (!mesh) return;
  const params = agentParams(module, paramsPtr);
  mesh.crowd.updateAgentParameters(index, params);
  Raw.destroy(params);
}

function removeAgent(handle, index) {
  const mesh = meshes.get(handle);
  if (mesh) mesh.crowd.removeAgent(index);
}

// Heads the agent for the mesh point nearest (x, y, z); 1 with that point written, 0 when none is near.
function requestTarget(module, handle, index, x, y, z, outPtr) {
  const mesh = meshes.get(handle);
  const found = mesh && nearest(mesh, v3(x, y, z));
  if (!found) return 0;
  mesh.crowd.requestMoveTarget(index, found.ref, arr(found.point));
  writeVec(module, outPtr, found.point);
  return 1;
}

function holdStill(handle, index) {
  const mesh = meshes.get(handle);
  if (mesh) mesh.crowd.requestMoveVelocity(index, [0, 0, 0]);
}

function resetTarget(handle, index) {
  const mesh = meshes.get(handle);
  if (mesh) mesh.crowd.resetMoveTarget(index);
}

function update(handle, dt) {
  const mesh = meshes.get(handle);
  if (mesh) mesh.crowd.update(dt, undefined);
}

// [x, y, z, vx, vy, vz, targetState] of one agent.
function readAgent(module, handle, index, outPtr) {
  const mesh = meshes.get(handle);
  if (!mesh) return;
  const agent = mesh.crowd.getAgent(index);
  const out = F32(module).subarray(outPtr >> 2, (outPtr >> 2) + 7);
  for (let i = 0; i < 3; ++i) {
    out[i] = agent.get_npos(i);
    out[3 + i] = agent.get_vel(i);
  }
  out[6] = agent.targetState;
}

// Puts the agent at the mesh point nearest (x, y, z), standing, its corridor starting afresh there; 1 with
// the point written, 0 when no polygon is near.
function place(module, handle, index, x, y, z, outPtr) {
  const mesh = meshes.get(handle);
  const found = mesh && nearest(mesh, v3(x, y, z));
  if (!found) return 0;
  const agent = mesh.crowd.getEditableAgent(index);
  agent.corridor.reset(found.ref, arr(found.point));
  for (let i = 0; i < 3; ++i) {
    agent.set_npos(i, [found.point.x, found.point.y, found.point.z][i]);
    agent.set_vel(i, 0);
  }
  writeVec(module, outPtr, found.point);
  return 1;
}

// Walks the agent along the surface from where it stands by (dx, dy, dz), stopping at the mesh's edges;
// 1 with the point it reached written.
function moveAgent(module, handle, index, dx, dy, dz, outPtr) {
  const mesh = meshes.get(handle);
  if (!mesh) return 0;
  const agent = mesh.crowd.getEditableAgent(index);
  const from = v3(agent.get_npos(0), agent.get_npos(1), agent.get_npos(2));
  const start = nearest(mesh, from);
  if (!start) return 0;
  const moved = mesh.query.moveAlongSurface(start.ref, start.point, v3(from.x + dx, from.y + dy, from.z + dz));
  if (!moved.success) return 0;
  const last = moved.visited.length ? moved.visited[moved.visited.length - 1] : start.ref;
  const height = mesh.query.getPolyHeight(last, moved.resultPosition);
  const reached = v3(moved.resultPosition.x, height.success ? height.height : moved.resultPosition.y,
                     moved.resultPosition.z);
  agent.corridor.reset(last, arr(reached));
  for (let i = 0; i < 3; ++i) agent.set_npos(i, arr(reached)[i]);
  writeVec(module, outPtr, reached);
  return 1;
}

// How far the agent walks from where it stands to (x, y, z) along the mesh, units; -1 without a path.
function remaining(handle, index, x, y, z) {
  const mesh = meshes.get(handle);
  if (!mesh) return -1;
  const agent = mesh.crowd.getAgent(index);
  const from = v3(agent.get_npos(0), agent.get_npos(1), agent.get_npos(2));
  const start = nearest(mesh, from);
  const end = nearest(mesh, v3(x, y, z));
  if (!start || !end) return -1;
  const found = mesh.query.findPath(start.ref, end.ref, start.point, end.point, { maxPathPolys: kMaxPathPolys });
  try {
    if (!found.success || found.polys.size === 0) return -1;
    const straight = mesh.query.findStraightPath(start.point, end.point, found.polys, { maxStraightPathPoints: kMaxCorners });
    const view = straight.straightPath.getHeapView();
    let length = 0;
    let px = from.x, py = from.y, pz = from.z;
    for (let i = 0; i < straight.straightPathCount; ++i) {
      const cx = view[i * 3], cy = view[i * 3 + 1], cz = view[i * 3 + 2];
      length += Math.hypot(cx - px, cy - py, cz - pz);
      px = cx; py = cy; pz = cz;
    }
    straight.straightPath.destroy();
    straight.straightPathFlags.destroy();
    straight.straightPathRefs.destroy();
    return length + Math.hypot(x - px, y - py, z - pz);
  } finally {
    found.polys.destroy();
  }
}

// The mesh drawn for the debug view, as Detour's own debug drawing draws it (with the off-mesh links), packed
// into the game's memory at outPtr as groups of [kind (0 lines, 1 triangles, 2 quads, 3 points), vertices,
// then x, y, z, r, g, b, a for each vertex]; returns how many numbers the whole takes, writing them only when
// that fits in `capacity`. The mesh does not change once built, so it is drawn once.
function debugMesh(module, handle, outPtr, capacity) {
  const mesh = meshes.get(handle);
  if (!mesh) return 0;
  if (!mesh.debug) {
    const drawer = new rc.DebugDrawerUtils();
    const kinds = { lines: 0, tris: 1, quads: 2, points: 3 };
    const numbers = [];
    for (const primitive of drawer.drawNavMesh(mesh.navMesh, kDrawOffMeshLinks)) {
      numbers.push(kinds[primitive.type], primitive.vertices.length);
      for (const vertex of primitive.vertices) numbers.push(...vertex);
    }
    drawer.dispose();
    mesh.debug = Float32Array.from(numbers);
  }
  if (mesh.debug.length <= capacity) F32(module).set(mesh.debug, outPtr >> 2);
  return mesh.debug.length;
}

// The corners of the agent's way ahead as the crowd steers it, written to outPtr; returns how many.
function agentCorners(module, handle, index, outPtr, maxCorners) {
  const mesh = meshes.get(handle);
  if (!mesh) return 0;
  const agent = mesh.crowd.getAgent(index);
  const count = Math.min(agent.ncorners, maxCorners);
  const out = F32(module).subarray(outPtr >> 2, (outPtr >> 2) + count * 3);
  for (let i = 0; i < count * 3; ++i) out[i] = agent.get_cornerVerts(i);
  return count;
}

export async function load() {
  await rc.init();
  return {
    build, release, nearestPoint, findPath, raycast, addAgent, updateAgent, removeAgent, requestTarget,
    holdStill, resetTarget, update, readAgent, place, moveAgent, remaining, debugMesh, agentCorners,
    targetStates: {
      requesting: rc.Detour.DT_CROWDAGENT_TARGET_REQUESTING,
      waitingForQueue: rc.Detour.DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE,
      waitingForPath: rc.Detour.DT_CROWDAGENT_TARGET_WAITING_FOR_PATH,
      valid: rc.Detour.DT_CROWDAGENT_TARGET_VALID,
    },
  };
}
