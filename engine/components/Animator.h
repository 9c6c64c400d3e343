#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AnimationKey.h"
#include "engine/assets/Model.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// Plays its clip while enabled and holds boolean parameters ("walk"). The clip is a list
// of keys of local position and rotation over time ("keys"); it starts from its first
// key each time the animator goes live and holds its last key at the end unless it loops.
// The AnimationSystem advances every live animator once a frame.
//
// On an object whose MeshRenderer shows a model with clips, the animator also plays the
// model's clips (looping): the clip named by the first true boolean parameter that names
// one ("walk"), otherwise `clip` when the model has it, otherwise "idle". A change of
// clip blends from the old pose to the new over `fade` seconds; `speed` scales the clips'
// rate.
class Animator : public Component {
public:
    static const char* kind_name() { return "Animator"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Animator>& d);

    std::string clip;  // the clip's name, as the content calls it
    std::vector<AnimationKey> keys;
    bool loop = false;
    bool get_bool(const std::string& name) const;
    void set_bool(const std::string& name, bool value);  // traced as "param PATH NAME true|false"
    double play_time = 0;  // seconds the clip has played

    float fade = 0.25f;
    // Rate of the model's clips: a walker's "walk" clip matched to its pace, or people of
    // a crowd breathing out of step.
    float speed = 1.0f;
    float phase = 0.0f;  // seconds into the model's first clip when the animator goes live
    // The model's node poses for this frame (empty without a model clip playing).
    const std::vector<NodePose>& model_pose() const { return pose_; }
    const std::string& model_clip() const { return playing_; }  // the model clip playing

    double length() const { return keys.empty() ? 0.0 : keys.back().time; }
    // Plays on by dt and puts the object at the clip's pose for the new time.
    void advance(double dt);
    // Puts the object at the clip's pose for `time` (clamped, or wrapped when looping).
    void apply(double time);

protected:
    void on_live() override;
    void on_dead() override;

private:
    void play_model(double dt);

    std::map<std::string, bool> parameters_;
    std::string playing_, previous_;
    double playing_time_ = 0, previous_time_ = 0;
    float blend_ = 1;  // of the playing clip over the previous one
    std::vector<NodePose> pose_;
};

}  // namespace velmora
