/*
 * Keeps a vertex array with its vertex and index buffers for each mesh drawn, keyed by the mesh's
 * address and checked by its uid. A request first settles whether the entry still belongs to this
 * mesh, then returns it untouched when the version matches, or else rebuilds the vertices and
 * indices in shared scratch arrays and uploads them. Sweeping drops the entries whose mesh's life
 * token has expired.
 */
#include "engine/render/gpu_mesh_cache.h"

#include <algorithm>

namespace engine {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [k, m] : meshes_) release(m);
}

void GpuMeshCache::release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m.vao = m.vbo = m.ibo = 0;
}

void GpuMeshCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.life.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
}

const GpuMesh* GpuMeshCache::meshFor(const Mesh& m) {
  GpuMesh& g = meshes_[&m];
  if (g.uid != m.uid()) {
    // A new mesh can be allocated where a freed one was, so the address alone proves nothing. The
    // old GL names are deleted before the entry is reset, or they would leak.
    release(g);
    g = GpuMesh{};
    g.uid = m.uid();
    g.life = m.lifeToken();
  }
  if (g.vao && g.version == m.version()) return &g;
  const size_t n = m.vertexCount();
  // One interleaved buffer: position 3, normal 3, uv 2, colour 4 (no shader reads tangents).
  constexpr size_t kFloats = 12;
  std::vector<float>& data = uploadVertices_;
  data.resize(n * kFloats);
  const auto& pos = m.positions();
  const auto& nrm = m.normals();
  const auto& uv = m.uvs();
  const auto& col = m.colors();
  // An attribute array whose length differs from the vertex count is ignored as a whole; its
  // vertices get an upward normal, a zero uv or white instead.
  const bool hasN = nrm.size() == n, hasUv = uv.size() == n, hasC = col.size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * kFloats];
    Vec3 p = pos[i], no = hasN ? nrm[i] : Vec3(0, 1, 0);
    Vec4 co = hasC ? col[i] : Vec4(1);
    Vec2 u = hasUv ? uv[i] : Vec2(0);
    const float vals[kFloats] = {p.x, p.y, p.z, no.x, no.y, no.z, u.x, u.y, co.r, co.g, co.b, co.a};
    std::copy(vals, vals + kFloats, v);
  }
  std::vector<uint32_t>& idx = uploadIndices_;
  idx.clear();
  g.subMeshes.clear();
  for (size_t s = 0; s < m.subMeshCount(); ++s) {
    GpuMesh::Range r{static_cast<uint32_t>(idx.size()), 0, {}};
    const auto& tris = m.triangles(s);
    const auto& clusters = m.clusters(s);
    size_t nextCluster = 0;
    // Triangles naming vertices that no longer exist (positions shrunk after) are dropped.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      // A cluster's run starts where its first triangle would be uploaded.
      while (nextCluster < clusters.size() && clusters[nextCluster].first <= t) {
        // Runs count uploaded indices, not source ones: if the triangle at 0 was dropped and the
        // one at 3 kept, a cluster whose first is 6 starts at 3.
        r.clusters.push_back({{static_cast<uint32_t>(idx.size()), 0}, clusters[nextCluster].bounds});
        ++nextCluster;
      }
      if (tris[t] < n && tris[t + 1] < n && tris[t + 2] < n) {
        idx.insert(idx.end(), {tris[t], tris[t + 1], tris[t + 2]});
        r.count += 3;
        if (!r.clusters.empty()) r.clusters.back().run.count += 3;
      }
    }
    g.subMeshes.push_back(std::move(r));
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = kFloats * sizeof(float);
    auto attr = [&](GLuint loc, GLint size, size_t offsetFloats) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    };
    attr(0, 3, 0);
    attr(1, 3, 3);
    attr(3, 2, 6);
    attr(4, 4, 8);
  } else {
    // The index buffer binding is part of the vertex array's state and comes back with it; the
    // GL_ARRAY_BUFFER binding is not, so it is made again.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  // A mesh rebuilt more than once is taken to change often.
  GLenum usage = g.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
  // Indices in 16 bits when the vertices allow: half the memory and bandwidth.
  g.shortIndices = n <= 65536;
  // With 65536 vertices the highest index is 65535, which still fits; indices beyond the vertices
  // were dropped above, so narrowing loses nothing.
  if (g.shortIndices) {
    std::vector<uint16_t>& shorts = uploadShorts_;
    shorts.assign(idx.begin(), idx.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(), usage);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  }
  // Unbound so that a later index buffer binding does not land in this mesh's vertex array.
  glBindVertexArray(0);
  g.version = m.version();
  ++g.uploads;
  ++stats_.meshUploads;
  return &g;
}

}  // namespace engine
