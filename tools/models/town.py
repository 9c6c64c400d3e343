"""Everything of the world that is not a bus or a person: roads, buildings, props, nature."""

import buildings
import nature
import props
import roads


def models():
    out = {}
    for mod in (roads, buildings, props, nature):
        for name, (root, extra) in mod.models().items():
            if name in out:
                raise ValueError("model %s is made twice" % name)
            out[name] = (root, extra)
    return out
