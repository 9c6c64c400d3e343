#pragma once
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace velmora {

// Plays its clip while enabled and holds boolean parameters ("walk").
class Animator : public Component {
public:
    static const char* kind_name() { return "Animator"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Animator>& d);

    std::string clip;  // name of a keyframe clip of the content
    bool get_bool(const std::string& name) const;
    void set_bool(const std::string& name, bool value);  // traced as "param PATH NAME true|false"
    double play_time = 0;  // seconds the clip has played

protected:
    void on_live() override;
    void on_dead() override;

private:
    std::map<std::string, bool> parameters_;
};

}  // namespace velmora
