"""The seven topics of the menu and their scenes, in menu order."""

TOPICS = [
    ("Sådan virker nyrerne", ["nyrerne1", "nyrerne2", "nyrerne3"]),
    ("Hæmodialyse", ["hdialyse1", "hdialyse2", "hdialyse3", "hdialyse4", "hdialyse5"]),
    ("Posedialyse", ["p_dialyse1", "p_dialyse2", "p_dialyse3"]),
    ("Renografi", ["renografi1", "renografi2", "renografi3", "renografi_sp", "renografi_farve"]),
    ("Hjemme", ["hjemme1", "hjemme2", "hjemme3"]),
    ("Intensiv afdeling", ["intensivafd1"]),
    ("Ny nyre", ["ny_nyre1", "ny_nyre2", "ny_nyre3", "ny_nyre4", "ny_nyre5", "ny_nyre6",
                 "ny_nyre7", "ny_nyre8", "ny_nyre9"]),
]

SCENES = [scene for _, scenes in TOPICS for scene in scenes]


def position(scene: str) -> tuple:
    """(topic title, number in the topic counted from 1, scenes in the topic)."""
    for title, scenes in TOPICS:
        if scene in scenes:
            return title, scenes.index(scene) + 1, len(scenes)
    raise KeyError(scene)
