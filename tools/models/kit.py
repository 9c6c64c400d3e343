"""The shared material library and small helpers for the model makers."""

from geom import Material, Mesh
from glb import Node

M = Material
MAT = {m.name: m for m in [
    # vehicles
    M("glass", (0.16, 0.22, 0.28, 0.55), alpha="BLEND", metallic=0.1, roughness=0.1),
    M("glass_dark", (0.05, 0.07, 0.09, 1.0), metallic=0.2, roughness=0.15),
    M("trim_black", (0.06, 0.06, 0.07, 1), roughness=0.6),
    M("trim_grey", (0.42, 0.43, 0.45, 1), metallic=0.5, roughness=0.4),
    M("chrome", (0.78, 0.79, 0.8, 1), metallic=0.9, roughness=0.25),
    M("tyre", (0.05, 0.05, 0.05, 1), roughness=0.9),
    M("rim", (0.7, 0.71, 0.72, 1), metallic=0.8, roughness=0.35),
    M("lens_clear", (0.72, 0.74, 0.76, 1), metallic=0.2, roughness=0.2),
    M("lens_red", (0.45, 0.05, 0.04, 1), roughness=0.3),
    M("lens_amber", (0.55, 0.3, 0.02, 1), roughness=0.3),
    # Headlamps light up with the headlights' beams, in the dark only; brake lights and
    # indicators are switched by their nodes and glow whenever they show.
    M("lamp_head", (1, 0.98, 0.9, 1), emissive=(1.0, 0.96, 0.85), beams=True),
    M("lamp_brake", (0.9, 0.08, 0.05, 1), emissive=(1.0, 0.06, 0.03)),
    M("lamp_indicator", (1, 0.55, 0.05, 1), emissive=(1.0, 0.5, 0.02)),
    M("lamp_green", (0.1, 0.9, 0.3, 1), emissive=(0.1, 1.0, 0.35)),
    M("coin", (1.0, 0.78, 0.2, 1), emissive=(0.5, 0.35, 0.05), metallic=0.9, roughness=0.3),
    M("interior_wall", (0.82, 0.82, 0.8, 1)),
    M("interior_floor", (0.26, 0.28, 0.3, 1)),
    M("seat_blue", (0.14, 0.24, 0.5, 1)),
    M("seat_green", (0.12, 0.36, 0.28, 1)),
    M("seat_frame", (0.3, 0.3, 0.32, 1), metallic=0.6, roughness=0.4),
    M("pole_yellow", (0.95, 0.72, 0.08, 1), metallic=0.3, roughness=0.4),
    M("dashboard", (0.12, 0.12, 0.13, 1)),
    M("plate", texture="plate", roughness=0.5),
    M("destination", (1, 1, 1, 1), texture="destination", emissive=(1, 1, 1), emissive_texture="destination"),
    # people
    M("skin_light", (0.94, 0.76, 0.62, 1)), M("skin_mid", (0.76, 0.54, 0.38, 1)),
    M("skin_dark", (0.42, 0.28, 0.2, 1)),
    M("hair_dark", (0.12, 0.09, 0.07, 1)), M("hair_brown", (0.36, 0.22, 0.12, 1)),
    M("hair_grey", (0.7, 0.7, 0.7, 1)), M("hair_blond", (0.86, 0.72, 0.4, 1)),
    M("shoe", (0.1, 0.08, 0.07, 1)),
    # world
    M("asphalt", texture="asphalt", scale=6.0, roughness=0.95),
    M("paving", texture="paving", scale=2.0, roughness=0.9),
    M("kerb", texture="kerb", scale=1.0, roughness=0.9),
    M("grass", texture="grass", scale=6.0, roughness=1.0),
    M("dirt", texture="dirt", scale=4.0, roughness=1.0),
    M("marking_white", (0.92, 0.92, 0.9, 1), roughness=0.7),
    M("marking_yellow", (0.95, 0.75, 0.1, 1), roughness=0.7),
    M("plaster", texture="plaster", scale=3.0), M("plaster_blue", texture="plaster_blue", scale=3.0),
    M("plaster_ochre", texture="plaster_ochre", scale=3.0), M("brick", texture="brick", scale=1.0),
    M("facade", texture="facade_windows", scale=12.0, emissive=(1, 1, 1), emissive_texture="facade_windows_lit", night=True),
    M("signs", texture="signs", emissive=(0.35, 0.35, 0.35), emissive_texture="signs", night=True),
    M("shop_glass", (0.3, 0.4, 0.45, 1), emissive=(0.25, 0.22, 0.16), metallic=0.2, roughness=0.1, night=True),
    M("roof_tile", (0.55, 0.2, 0.14, 1), roughness=0.8),
    M("roof_flat", (0.32, 0.32, 0.34, 1)),
    M("concrete", (0.62, 0.62, 0.6, 1), roughness=0.95),
    M("metal_grey", (0.55, 0.57, 0.6, 1), metallic=0.7, roughness=0.4),
    M("metal_dark", (0.22, 0.23, 0.25, 1), metallic=0.6, roughness=0.5),
    M("lamp_street", (1, 0.92, 0.7, 1), emissive=(1.0, 0.85, 0.55), night=True),
    M("wood", texture="wood", scale=1.0), M("bark", texture="bark", scale=1.0),
    M("foliage", texture="foliage", alpha="MASK"),
    M("leaf_solid", (0.22, 0.42, 0.16, 1)), M("pine", (0.13, 0.3, 0.17, 1)),
    M("rock", texture="rock", scale=2.0),
    M("rock_far", texture="rock", scale=40.0),
    M("rock_cliff", texture="rock", scale=5.0),
    M("chainlink", texture="chainlink", alpha="MASK", metallic=0.5),
    M("red", (0.8, 0.1, 0.08, 1)), M("white", (0.92, 0.92, 0.9, 1)), M("yellow", (0.95, 0.78, 0.1, 1)),
    M("green", (0.15, 0.5, 0.22, 1)), M("blue", (0.15, 0.3, 0.7, 1)), M("orange", (0.95, 0.45, 0.05, 1)),
    M("black", (0.05, 0.05, 0.05, 1)),
    M("arrow", (1.0, 0.82, 0.1, 1), emissive=(0.9, 0.65, 0.05)),
    M("balloon", texture="balloon"), M("basket", (0.5, 0.34, 0.18, 1)),
    M("hide_giraffe", texture="hide_giraffe", scale=1.0), M("hide_elephant", texture="hide_elephant", scale=2.0),
    M("hide_zebra", texture="hide_zebra", scale=1.0), M("hide_lion", (0.78, 0.58, 0.3, 1)),
    M("mane", (0.45, 0.26, 0.1, 1)),
    M("soot", texture="soot", scale=1.0, roughness=1.0),
    M("ember", (0.9, 0.3, 0.05, 1), emissive=(1.0, 0.35, 0.05)),
    M("marking_bus", texture="marking_bus", alpha="MASK", roughness=0.7),
    M("arrow_board", texture="arrow_board", emissive=(0.6, 0.6, 0.6), emissive_texture="arrow_board"),
    M("glass_building", (0.25, 0.35, 0.42, 1), metallic=0.3, roughness=0.15),
    M("window_dark", (0.12, 0.16, 0.2, 1), metallic=0.2, roughness=0.2),
    M("water", (0.2, 0.4, 0.55, 1), metallic=0.1, roughness=0.1),
    # the police car's beacons
    M("lens_blue", (0.05, 0.1, 0.4, 1), roughness=0.3),
    M("lamp_blue", (0.2, 0.35, 1.0, 1), emissive=(0.15, 0.35, 1.0)),
]}


def paint(name, rgb):
    """A car-paint material of a given colour (registered once)."""
    if name not in MAT:
        MAT[name] = Material(name, tuple(rgb) + (1.0,), metallic=0.4, roughness=0.35)
    return MAT[name]


def mesh_node(name, t=(0, 0, 0), r=(0, 0, 0, 1)):
    """A node with a fresh mesh of the same name; returns (node, mesh)."""
    m = Mesh(name)
    return Node(name, t=t, r=r, mesh=m), m
