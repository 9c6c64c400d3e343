// Links every library the web build uses and touches each once; run under node by
// scripts/web.sh before the game builds, so a broken set-up shows as itself.
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <imgui.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <cstdio>

int main() {
  SDL_version v;
  SDL_GetVersion(&v);
  const SDL_version* mixer = Mix_Linked_Version();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  btSphereShape ball(1.0f);
  btRigidBody body(1.0f, nullptr, &ball, btVector3(1, 1, 1));
  body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)));
  world.addRigidBody(&body);
  // With a sub-step limit of 0, Bullet advances by exactly the time it is given, so 60 calls make
  // one second of fall. Under the world's default gravity of 10 downwards the ball drops from y =
  // 10 to about 4.9.
  for (int i = 0; i < 60; ++i) world.stepSimulation(1.0f / 60.0f, 0);
  // Locals are destroyed in reverse order, the body before the world, so the body must leave first
  // or the world's destructor would reach a dead object.
  world.removeRigidBody(&body);
  ImGui::CreateContext();
  ImGui::GetIO().Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::DestroyContext();
  nlohmann::json j = {{"y", body.getWorldTransform().getOrigin().y()}};
  glm::vec3 g(0, -9.8f, 0);
  std::printf("SDL %d.%d.%d, SDL_mixer %d.%d.%d, ball at %s, font atlas %dx%d, gravity %.1f\n", v.major, v.minor,
              v.patch, mixer->major, mixer->minor, mixer->patch, j.dump().c_str(), w, h, g.y);
  // The verdict rests on SDL's major version, the fallen ball and a non-empty atlas; the mixer's
  // version is only printed.
  bool ok = v.major == 2 && body.getWorldTransform().getOrigin().y() < 10.0f && w > 0;
  std::printf(ok ? "libraries ok\n" : "libraries broken\n");
  return ok ? 0 : 1;
}
