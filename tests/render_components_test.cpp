// The rendering components as data, with no window: what is registered for drawing, camera
// maths, materials, meshes and the procedural shapes. Headless runs rely on all of this.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Fixture for the tests that need a world of objects. GoogleTest builds a new fixture for each
// test, so the world and its registry start empty and no renderer, light or camera carries over.
class RenderComponents : public ::testing::Test {
 protected:
  // With 200 by 100 the aspect is 2 and the screen centre is pixel (100, 50), the numbers the
  // camera tests are worked out from.
  void SetUp() override { Device::setScreenSize(200, 100); }
  // The size is set through a static call and would outlast the test, so a later one would
  // otherwise inherit 200 by 100.
  void TearDown() override { Device::setScreenSize(1280, 720); }
  World world;
  RenderRegistry& reg() { return RenderRegistry::of(world); }
  // Makes a new mesh and material per call, so two renderers made here share nothing and differ
  // only in the object they sit on.
  MeshRenderer* renderer(Object* o) {
    return o->add<MeshRenderer>(std::make_shared<Mesh>(shapes::box(Vec3(1))), std::make_shared<Material>());
  }
  bool listed(MeshRenderer* r) {
    return std::find(reg().renderers().begin(), reg().renderers().end(), r) != reg().renderers().end();
  }
};

// ------------------------------------------------------------------ what is registered

TEST_F(RenderComponents, RenderersAreListedOnlyWhileShown) {
  Object* car = world.create("Car");
  // Body is a child of Car, so it can drop out of the list through its parent's state while its
  // own stays untouched.
  Object* body = world.create("Body", car);
  MeshRenderer* a = renderer(car);
  MeshRenderer* b = renderer(body);
  EXPECT_TRUE(listed(a) && listed(b));
  car->setActive(false);  // hides the child too
  EXPECT_TRUE(reg().renderers().empty());
  car->setActive(true);
  // Disabling the component alone is enough to unlist it; its object and the parent are both
  // active here.
  b->setEnabled(false);
  EXPECT_TRUE(listed(a));
  EXPECT_FALSE(listed(b));
  // The list is checked with no frame in between, so destroying the object must unlist its
  // renderer at once.
  world.destroy(car);
  EXPECT_TRUE(reg().renderers().empty());
}

TEST_F(RenderComponents, ComponentsBuiltInsideATemplateAreListedWhenTheBuildEnds) {
  MeshRenderer* r = nullptr;
  {
    // The inner block exists to end the scope: while it is open, new components are held back from
    // the registry, and its destructor lets them in.
    World::BuildScope scope(world);
    r = renderer(world.create("Sign"));
    EXPECT_FALSE(listed(r));
  }
  EXPECT_TRUE(listed(r));
}

TEST_F(RenderComponents, LightsKeepTheOrderTheyWereEnabledIn) {
  std::vector<Light*> lights;
  for (int i = 0; i < 4; ++i) lights.push_back(world.create("Light")->add<Light>());
  // Disabling takes a light out of the list and enabling appends it, so light 1 does not get its
  // old place back: 0, 1, 2, 3 becomes 0, 2, 3 and then 0, 2, 3, 1.
  lights[1]->setEnabled(false);
  EXPECT_EQ(reg().lights(), (std::vector<Light*>{lights[0], lights[2], lights[3]}));
  lights[1]->setEnabled(true);
  EXPECT_EQ(reg().lights(), (std::vector<Light*>{lights[0], lights[2], lights[3], lights[1]}));
}

TEST_F(RenderComponents, MainCameraIsTheTaggedOneElseTheScreenCameraOnTop) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* low = world.create("Low")->add<Camera>();
  Camera* high = world.create("High")->add<Camera>();
  high->depth = 2;
  Camera* mirror = world.create("Mirror")->add<Camera>();
  mirror->depth = 5;
  // A camera that draws into a texture is not a screen camera, so this one loses to High although
  // its depth of 5 beats 2.
  mirror->targetTexture = std::make_shared<Texture>(8, 8);
  EXPECT_EQ(Camera::main(), high);
  // The tag outranks depth: Low becomes the main camera while High still lies above it.
  low->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), low);
  low->object().setActive(false);
  EXPECT_EQ(Camera::main(), high);
  // High and Mirror remain. The registry also lists cameras that draw into a texture; only the
  // choice of main camera passes over them.
  EXPECT_EQ(reg().cameras().size(), 2u);
}

TEST(OverlaySources, AreAskedInRegistrationOrderOnce) {
  struct Src : OverlaySource {
    void buildOverlay(DrawList2D&, int, int) override {}
  } a, b;
  addOverlaySource(&a);
  addOverlaySource(&b);
  // Adding a source again neither duplicates it nor moves it, so a stays ahead of b.
  addOverlaySource(&a);
  EXPECT_EQ(overlaySources(), (std::vector<OverlaySource*>{&a, &b}));
  // The source list is global and holds plain pointers. Both sources are locals of this test, so
  // they must be taken out before it returns or the list would point at dead objects.
  removeOverlaySource(&a);
  removeOverlaySource(&b);
  EXPECT_TRUE(overlaySources().empty());
}

// ------------------------------------------------------------------ camera maths

struct ScreenCase {
  const char* name;
  Vec3 cameraEuler;
  Vec3 point;
  // In pixels with y growing upwards: the top edge of the 100 pixel high screen is y = 100.
  Vec2 expectPixel;
  // Distance along the view direction, not straight to the point. The top edge case is about 11.5
  // units from the camera but has depth 10.
  float expectDepth;
};

TEST_F(RenderComponents, CameraMapsWorldPointsToScreenPixelsAndBack) {
  // The expected pixels rely on a new camera having a vertical field of view of 60 degrees. At
  // depth 10 half the view is tan(30) * 10 = 5.77 high and, at aspect 2, 11.55 wide, so a point 2
  // to the right lands 2 / 11.55 * 100 = 17.3 pixels from the centre, at x = 117.3.
  const ScreenCase cases[] = {
      {"straight ahead", Vec3(0), {0, 0, 10}, {100, 50}, 10},
      {"turned right looks along +x", {0, 90, 0}, {7, 0, 0}, {100, 50}, 7},
      {"on the top edge", Vec3(0), {0, std::tan(30 * kDeg2Rad) * 10, 10}, {100, 100}, 10},
      {"right of centre", Vec3(0), {2, 0, 10}, {100 + 2.0f / (std::tan(30 * kDeg2Rad) * 10 * 2) * 100, 50}, 10},
  };
  Camera* cam = world.create("Eye")->add<Camera>();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the whole rotation rather than adding to it, so one camera can serve the cases in turn.
    // It stays at the origin throughout.
    cam->object().setEulerAngles(c.cameraEuler);
    Vec3 s = cam->worldToScreenPoint(c.point);
    EXPECT_NEAR(s.x, c.expectPixel.x, 0.01f);
    EXPECT_NEAR(s.y, c.expectPixel.y, 0.01f);
    EXPECT_NEAR(s.z, c.expectDepth, 1e-3f);
    // The way back: a ray through the expected pixel has to run towards the original point. For
    // unit vectors a dot product above 0.9999 means within about 0.8 degrees.
    Ray ray = cam->screenPointToRay(c.expectPixel);
    Vec3 toPoint = glm::normalize(c.point - cam->object().position());
    EXPECT_GT(glm::dot(ray.direction, toPoint), 0.9999f);
  }
}

TEST_F(RenderComponents, ViewportAndTargetTextureSetThePixelRect) {
  Camera* cam = world.create("Eye")->add<Camera>();
  // The viewport is in fractions of the target. On 200 by 100 it starts at x = 100 and asks for
  // 150 pixels, of which only 100 are left; the height is 50, so the aspect is 100 / 50 = 2.
  cam->viewport = {0.5f, 0, 0.75f, 0.5f};  // runs off the right edge: clamped
  ViewRect r = cam->pixelRect();
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 50);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  // With a target texture the pixel rect comes from its 64 by 32 size instead of the screen, so a
  // point straight ahead lands at x = 32.
  cam->targetTexture = std::make_shared<Texture>(64, 32);
  cam->viewport = {};
  EXPECT_EQ(cam->targetSize(), Vec2(64, 32));
  EXPECT_NEAR(cam->worldToScreenPoint({0, 0, 5}).x, 32, 1e-3f);
}

// ------------------------------------------------------------------ materials

TEST(Materials, NamedPropertiesReachTheFieldsAndKeepTheRest) {
  Material m;
  // Names that have a field of their own, such as _Color and _MainTex, write to that field.
  // Others, such as _RimColor and _DetailTex, are kept by name and read back through the getters.
  m.setColor("_Color", {1, 0, 0, 1});
  m.setTextureOffset("_MainTex", {0.25f, 0});
  m.setTextureScale("_MainTex", {2, 2});
  m.setColor("_EmissionColor", {0, 0, 1, 1});
  m.setColor("_RimColor", {0, 1, 0, 1});
  m.setTextureOffset("_DetailTex", {0.5f, 0.5f});
  m.setFloat("_Glossiness", 0.7f);
  EXPECT_EQ(m.color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(m.textureOffset, Vec2(0.25f, 0));
  EXPECT_EQ(m.textureScale, Vec2(2, 2));
  EXPECT_EQ(m.emission, Vec4(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(m.glossiness, 0.7f);
  EXPECT_EQ(m.getColor("_RimColor"), Vec4(0, 1, 0, 1));
  EXPECT_EQ(m.getTextureOffset("_DetailTex"), Vec2(0.5f));
  EXPECT_EQ(m.getTextureScale("_DetailTex"), Vec2(1)) << "an offset alone leaves the scale at 1";
  // Reading a colour that was never set gives all zeros, so hasProperty is the way to tell unset
  // from a stored zero.
  EXPECT_EQ(m.getColor("_Unset"), Vec4(0));
  EXPECT_TRUE(m.hasProperty("_RimColor"));
  EXPECT_FALSE(m.hasProperty("_Unset"));
}

TEST_F(RenderComponents, OwnMaterialCopiesLeaveTheSharedOneAlone) {
  auto paint = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
  MeshRenderer* a = world.create("A")->add<MeshRenderer>(nullptr, paint);
  MeshRenderer* b = world.create("B")->add<MeshRenderer>(nullptr, paint);
  // The first call to material() gives this renderer a private copy, so the red goes there and not
  // into paint, which b still uses.
  a->material()->color = {1, 0, 0, 1};
  Material* own = a->material();
  EXPECT_EQ(a->material(), own) << "copied once, then reused";
  EXPECT_EQ(paint->color, Vec4(1));
  EXPECT_EQ(b->sharedMaterial(), paint);
  // Writing through sharedMaterial() changes paint itself. Renderer a has its own copy by now and
  // must stay red.
  b->sharedMaterial()->color = {0, 1, 0, 1};
  EXPECT_EQ(a->material()->color, Vec4(1, 0, 0, 1));
}

// ------------------------------------------------------------------ meshes

TEST(Meshes, TrianglesBeforePositionsAndBoundsFollowThePositions) {
  Mesh m;
  // Indices cannot be checked against the vertex count yet, as positions may come later, so the
  // triangle naming vertex 9 is kept. The two left over form no triangle and are dropped: 8
  // indices become 6.
  m.setTriangles({0, 1, 2, 0, 2, 9, 1, 2});  // set first; one names vertex 9; two left over
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 9}));
  m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {-1, 0, 3}});
  m.recalculateNormals();  // the triangle naming vertex 9 is passed over
  m.recalculateTangents();
  EXPECT_NEAR(m.normals()[0].z, 1, 1e-6f);
  EXPECT_EQ(m.normals()[3], Vec3(0, 1, 0)) << "a vertex on no triangle";
  // Bounds cover all positions, used or not: vertex 3 is on no valid triangle, yet it supplies the
  // -1 in x and the 3 in z.
  EXPECT_EQ(m.bounds().min(), Vec3(-1, 0, 0));
  EXPECT_EQ(m.bounds().max(), Vec3(1, 2, 3));
  uint64_t v = m.version();
  // Writing to submesh 1 creates it and leaves submesh 0 alone, so the counts add up to 2 + 2
  // triangles.
  m.setTriangles({0, 1, 2, 0, 2, 3}, 1);
  EXPECT_EQ(m.subMeshCount(), 2u);
  EXPECT_EQ(m.triangleCount(), 4u);
  EXPECT_GT(m.version(), v);
  Mesh copy = m;
  // A copy has equal contents but its own uid, so anything keyed by uid treats it as a different
  // mesh.
  EXPECT_NE(copy.uid(), m.uid());
  EXPECT_EQ(copy.allTriangles(), m.allTriangles());
}

TEST(Meshes, RecalculatedNormalsFaceTheSideTheTrianglesWindTowards) {
  Mesh m;
  // A ground square wound clockwise seen from above: its normals point up.
  m.setPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  // For the first triangle the edges from vertex 0 are (0, 0, 1) and (1, 0, 1), and their cross
  // product is (0, 1, 0): up.
  m.setTriangles({0, 1, 2, 0, 2, 3});
  m.recalculateNormals();
  for (const Vec3& n : m.normals()) EXPECT_NEAR(n.y, 1, 1e-6f);
}

struct ShapeCase {
  const char* name;
  std::function<Mesh()> make;
  Vec3 size;     // expected bounds
  // False for the flat shapes: their centre lies in their own plane, so the outward test would
  // give zero and count their faces as inward.
  bool closed;   // every face points away from the centre
};

TEST(Shapes, FacesPointOutAndTheBoundsMatch) {
  // The sizes also pin down the axes: a wheel's axle runs along x, a plane lies in x and z, and a
  // quad stands in x and y. The huge bevel must be limited to what the box can hold, or its bounds
  // would not stay at 1.
  const ShapeCase cases[] = {
      {"box", [] { return shapes::box({2, 1, 4}); }, {2, 1, 4}, true},
      {"bevel box", [] { return shapes::bevelBox({2, 1, 4}, 0.2f); }, {2, 1, 4}, true},
      {"huge bevel", [] { return shapes::bevelBox({1, 1, 1}, 5); }, {1, 1, 1}, true},
      {"cylinder", [] { return shapes::cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
      {"wheel", [] { return shapes::wheel(0.4f, 0.3f, 16); }, {0.3f, 0.8f, 0.8f}, true},
      {"sphere", [] { return shapes::sphere(1, 8, 16); }, {2, 2, 2}, true},
      {"plane", [] { return shapes::plane(4, 10, 2, 5); }, {4, 0, 10}, false},
      {"quad", [] { return shapes::quad(2, 1); }, {2, 1, 0}, false},
      {"ring", [] { return shapes::ring(0.5f, 1, 32); }, {2, 2, 0}, false},
      {"dial ticks", [] { return shapes::dialTicks(1, 0.2f, 0.02f, 5, 0, 360); }, {2, 2, 0}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = c.make();
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_EQ(m.normals().size(), m.vertexCount());
    EXPECT_EQ(m.uvs().size(), m.vertexCount());
    EXPECT_EQ(m.tangents().size(), m.vertexCount());
    // Allows 2 percent of the size, but no less than 0.02, so that flat shapes with a size of 0
    // get some tolerance too.
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(m.bounds().size()[a], c.size[a], 0.02f * std::max(1.0f, c.size[a]));
    const auto& p = m.positions();
    const auto& n = m.normals();
    const auto tris = m.allTriangles();
    int inward = 0, againstNormals = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
      Vec3 a = p[tris[t]], b = p[tris[t + 1]], cc = p[tris[t + 2]];
      Vec3 face = glm::cross(b - a, cc - a);  // the side the triangle is seen from
      // A triangle without area has no facing, and its zero dot product would be counted as an
      // error below.
      if (glm::length(face) < 1e-9f) continue;
      if (glm::dot(face, n[tris[t]] + n[tris[t + 1]] + n[tris[t + 2]]) <= 0) ++againstNormals;
      // The shapes are centred on the origin, so the triangle's own centre serves as the outward
      // direction. This holds for convex shapes like those marked closed.
      if (c.closed && glm::dot(face, (a + b + cc) / 3.0f) <= 0) ++inward;
    }
    EXPECT_EQ(againstNormals, 0);
    EXPECT_EQ(inward, 0);
  }
}

TEST(Shapes, BuilderPlacesTintsAndKeepsMirroredPartsFacingOut) {
  Mesh part = shapes::box(Vec3(1));
  part.setColors(std::vector<Vec4>(part.vertexCount(), Vec4(1, 0.5f, 1, 1)));
  MeshBuilder b;
  b.add(shapes::box(Vec3(1)), trs({10, 0, 0}), {0, 1, 0, 1});
  // A scale of -1 in one axis turns the winding round, so the builder has to reverse these
  // triangles or the part would show its inside.
  b.add(part, trs({-10, 0, 0}, kIdentity, {-1, 1, 1}), {0.5f, 1, 1, 1}, 1);  // mirrored in x
  Mesh m = b.mesh();
  EXPECT_EQ(m.subMeshCount(), 2u);
  EXPECT_EQ(m.bounds().min().x, -10.5f);
  EXPECT_EQ(m.bounds().max().x, 10.5f);
  // The first box was given no colours, so its vertices take the tint as it is.
  EXPECT_EQ(m.colors().front(), Vec4(0, 1, 0, 1));
  EXPECT_EQ(m.colors().back(), Vec4(0.5f, 0.5f, 1, 1)) << "a part's own colours are multiplied by the tint";
  const auto& p = m.positions();
  // Submesh 1 holds only the mirrored part, but its indices count into the positions of the whole
  // mesh.
  const auto& mirrored = m.triangles(1);
  for (size_t t = 0; t < mirrored.size(); t += 3) {
    Vec3 a = p[mirrored[t]], bb = p[mirrored[t + 1]], c = p[mirrored[t + 2]];
    Vec3 face = glm::cross(bb - a, c - a);
    // Outward is measured from the part's own centre at (-10, 0, 0), not from the origin.
    EXPECT_GT(glm::dot(face, (a + bb + c) / 3.0f - Vec3(-10, 0, 0)), 0);
    EXPECT_GT(glm::dot(face, m.normals()[mirrored[t]]), 0);
  }
}

TEST(Textures, CopiesAreNewPicturesAndFreedOnesAreNoticed) {
  auto t = std::make_shared<Texture>(2, 2);
  t->setPixel(1, 1, Color32{9, 8, 7, 6});
  std::weak_ptr<void> life = t->lifeToken();
  Texture copy = *t;
  EXPECT_NE(copy.uid(), t->uid());
  EXPECT_EQ(copy.pixel(1, 1).r, 9);
  t.reset();
  // The token expires with the original even though the copy is still alive, so a copy does not
  // share its source's token.
  EXPECT_TRUE(life.expired());
}

// A mesh seen from one place is drawn nearest first once sorted; triangles that name vertices
// it no longer has go last rather than being lost.
TEST(MeshSort, TrianglesGoNearestFirstByTheirCentre) {
  Mesh m;
  // Three triangles at z = 5, 1 and 3, and one naming a missing vertex.
  m.setPositions({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 3}, {1, 0, 3}, {0, 1, 3}});
  // There are nine vertices, 0 to 8, so the second triangle is the one that names a missing
  // vertex.
  m.setTriangles({0, 1, 2, 9, 0, 1, 3, 4, 5, 6, 7, 8});
  const uint64_t version = m.version();
  m.sortTrianglesBy([](const Vec3& c) { return c.z; });
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{3, 4, 5, 6, 7, 8, 0, 1, 2, 9, 0, 1}));
  EXPECT_GT(m.version(), version) << "the renderer uploads the new order";
  // Reversing the key reverses the valid triangles only; the one with the missing vertex has no
  // centre to sort by and stays last.
  m.sortTrianglesBy([](const Vec3& c) { return -c.z; });
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 0, 1}));
}

// A large mesh grouped by squares of the ground: each square's triangles are one run, the
// runs cover the list in order with bounds round their own triangles, and triangles naming
// missing vertices go last. Editing the triangles drops the grouping.
TEST(MeshClusters, TrianglesAreGroupedBySquareWithTheirBounds) {
  Mesh m;
  // Triangles at x = 1, 25, 3 (squares of 10: cells 0, 2, 0) and z = 1, then one at z = 15.
  auto tri = [](float x, float z) { return std::vector<Vec3>{{x, 0, z}, {x + 1, 0, z}, {x, 2, z + 1}}; };
  std::vector<Vec3> pos;
  for (auto [x, z] : {std::pair{1.0f, 1.0f}, {25.0f, 1.0f}, {3.0f, 1.0f}, {1.0f, 15.0f}})
    for (const Vec3& p : tri(x, z)) pos.push_back(p);
  m.setPositions(pos);
  // Twelve vertices exist, so the third triangle, 6, 7, 20, names a missing one. It sits mid-list
  // to show that it is moved to the end.
  m.setTriangles({0, 1, 2, 3, 4, 5, 6, 7, 20, 6, 7, 8, 9, 10, 11});
  const uint64_t version = m.version();
  m.clusterTriangles(10);
  EXPECT_GT(m.version(), version) << "the renderer uploads the new order";
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11, 6, 7, 20}));
  const auto& runs = m.clusters();
  ASSERT_EQ(runs.size(), 4u);
  // Both are in indices, not triangles. The square at the origin holds two triangles, so it takes
  // 6 indices and the next run starts at 6; the triangle with the missing vertex gets a run of its
  // own at 12.
  const uint32_t firsts[] = {0, 6, 9, 12}, counts[] = {6, 3, 3, 3};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, firsts[i]);
    EXPECT_EQ(runs[i].count, counts[i]);
  }
  EXPECT_EQ(runs[0].bounds.min(), Vec3(1, 0, 1));
  // Spans the triangles at x = 1 and x = 3, the second reaching x = 4. Bounds follow the vertices
  // and are not rounded out to the square of 10.
  EXPECT_EQ(runs[0].bounds.max(), Vec3(4, 2, 2));
  EXPECT_EQ(runs[1].bounds.min(), Vec3(25, 0, 1));
  EXPECT_EQ(runs[2].bounds.min(), Vec3(1, 0, 15)) << "the next row along z";
  // The old runs reach index 15 and the new list has 3, so keeping them would address triangles
  // that are gone.
  m.setTriangles({0, 1, 2});
  EXPECT_TRUE(m.clusters().empty());
}

}  // namespace

