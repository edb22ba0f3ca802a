#!/usr/bin/env python3
# Writes the sample motion files of resources/assets/ZQ/effect/ (the battle's, the replay's and the
# main menu's effects) from the building blocks below. The files are committed; run this again
# after changing a motion:  python3 resources/tools/sample_motions.py resources/assets/ZQ/effect
import os, sys
out = sys.argv[1]

def kf(frames, **a):
    a['frameCount'] = frames
    return a

def node(image, frames, tag=None, **attrs):
    return (image, attrs, frames, tag)

# Building blocks of believable effect nodes; f = total frames at 30 a second.
def flash(f, image="ZQ_EFF_Flash.png"):
    a = max(2, f // 6)
    return node(image, [kf(0, alpha="0", scaleX="1", scaleY="1", onStart="visible:1"),
                        kf(a, tween="1", alpha="1", scaleX="1.6", scaleY="1.6"),
                        kf(f - a, tween="1", alpha="0", scaleX="2.2", scaleY="2.2", onComplete="visible:0")],
                Modulate="1")

def banner(f, image, sound=None, alpha="0"):
    start = "sound,%s,visible,1" % sound if sound else "visible:1"
    a = max(2, f // 5)
    hold = f - 2 * a
    return node(image, [kf(0, scaleX="3", scaleY="3", alpha=alpha, onStart=start),
                        kf(a, tween="1", scaleX="1", scaleY="1", alpha="1"),
                        kf(hold, tween="0", scaleX="1", scaleY="1", alpha="1"),
                        kf(a, tween="1", scaleX="1.2", scaleY="1.2", alpha="0", onComplete="visible:0")])

def slide(f, image, fromx=-640):
    a = max(2, f // 4)
    return node(image, [kf(0, x=str(fromx), y="0", onStart="visible:1"),
                        kf(a, tween="1", x="0", y="0"),
                        kf(f - 2 * a, x="0", y="0"),
                        kf(a, tween="1", x=str(-fromx), y="0", onComplete="visible:0")])

def ring(f, image="ZQ_EFF_Ring.png", delay=0):
    return node(image, [kf(0, scaleX="0.2", scaleY="0.2", alpha="1", delay=str(delay), onStart="visible:1"),
                        kf(f - delay, tween="1", scaleX="1.5", scaleY="1.5", alpha="0", rotation="90",
                           onComplete="visible:0")], Modulate="1")

def spark(f, image="ZQ_EFF_Spark.png", dx=40, dy=-60, delay=0):
    return node(image, [kf(0, x="0", y="0", alpha="1", delay=str(delay), onStart="visible:1"),
                        kf(f - delay, tween="1", x=str(dx), y=str(dy), alpha="0", onComplete="visible:0")],
                Modulate="1")

def pulse(f, image):
    h = f // 2
    return node(image, [kf(0, scaleX="1", scaleY="1", alpha="1", onStart="visible:1"),
                        kf(h, tween="1", scaleX="1.15", scaleY="1.15", alpha="0.6"),
                        kf(f - h, tween="1", scaleX="1", scaleY="1", alpha="1")])

def digit(f, tag):
    x = str((tag - 5) * 40)
    return node("ZQ_EFF_Battle_TX_0%d.png" % (tag - 3), [kf(0, x=x, y="-40", alpha="0", delay=str(4 + tag), onStart="visible:1"),
                                                 kf(max(2, f // 5), tween="1", x=x, y="-40", alpha="1"),
                                                 kf(max(1, f - f // 5 - 4 - tag - 4), x=x, y="-40", alpha="1"),
                                                 kf(4, tween="1", alpha="0", onComplete="visible:0")], tag=tag)

def motion(name, nodes, loop=False, first_remove=False):
    return (name, nodes, loop, first_remove)

def attrs(d):
    return " ".join('%s="%s"' % (k, v) for k, v in d.items())

def write(path, motions):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<!-- Sample motions: key frames at 30 a second. -->', '<Motions>']
    for name, nodes, loop, first_remove in motions:
        a = {"name": name}
        if loop: a["state"] = "loop"
        if first_remove: a["FirstActionRemove"] = "1"
        lines.append("  <Motion %s>" % attrs(a))
        for i, (image, na, frames, tag) in enumerate(nodes):
            d = {"bitmapData": image, "Tag": str(tag if tag is not None else i + 1)}
            d.update(na)
            lines.append("    <node %s>" % attrs(d))
            for k in frames:
                lines.append("      <Keyframe %s/>" % attrs(k))
            lines.append("    </node>")
        lines.append("  </Motion>")
    lines.append("</Motions>")
    with open(os.path.join(out, path), "w") as fh:
        fh.write("\n".join(lines) + "\n")

def banner_motion(name, seconds, text, sound=None, extra=()):
    f = int(round(seconds * 30))
    return motion(name, [flash(f), banner(f, text, sound)] + list(extra))

puzzle = [
    # The stage opening: 1.0 s; children 4, 5 and 6 take the stage number's digits.
    motion("ZQ_EFF_BattleStart", [flash(30), banner(30, "ZQ_EFF_Text_BattleStart.png", "20", alpha="0.4"), ring(30, delay=6),
                                  digit(30, 4), digit(30, 5), digit(30, 6)]),
    banner_motion("ZQ_EFF_BattleBoss", 1.5, "ZQ_EFF_Text_BattleBoss.png", "29", [ring(45), ring(45, delay=10)]),
    banner_motion("ZQ_EFF_BattleFinal", 1.5, "ZQ_EFF_Text_BattleFinal.png", None, [ring(45)]),
    banner_motion("ZQ_EFF_BattleClear", 2.0, "ZQ_EFF_Text_BattleClear.png", None,
                  [ring(60), spark(40, dx=-80, dy=-90, delay=10), spark(40, dx=90, dy=-70, delay=14)]),
    banner_motion("ZQ_EFF_BattleFail", 2.0, "ZQ_EFF_Text_BattleFail.png"),
    banner_motion("ZQ_EFF_EnemyBoss", 1.5, "ZQ_EFF_Banner.png", None, [ring(45)]),
    motion("ZQ_EFF_SkillInfo", [pulse(30, "ZQ_EFF_Banner.png"), pulse(30, "ZQ_EFF_Flash.png"),
                                pulse(30, "ZQ_EFF_Spark.png"), pulse(30, "ZQ_EFF_Banner.png")], loop=True),
    motion("ZQ_EFF_SkillInfoSimple", [slide(45, "ZQ_EFF_Banner.png"), slide(45, "ZQ_EFF_Spark.png"),
                                      slide(45, "ZQ_EFF_Spark.png"), slide(45, "ZQ_EFF_Spark.png")]),
    motion("ZQ_EFF_SkillActive", [flash(36), ring(36), spark(30, delay=6)]),
    motion("ZQ_EFF_SkillActive_Icon", [ring(18), flash(18)]),
    motion("ZQ_EFF_SkillReady", [pulse(15, "ZQ_EFF_Ring.png")]),
    motion("ZQ_EFF_Skill_Leader_1", [flash(36), slide(36, "ZQ_EFF_Banner.png")]),
    motion("ZQ_EFF_Skill_MapSkill", [flash(36), slide(36, "ZQ_EFF_Banner.png")]),
    motion("ZQ_EFF_Get_Card", [flash(30), ring(30), spark(24, dy=-90)]),
    motion("ZQ_EFF_Enemy_Skill", [flash(36), slide(36, "ZQ_EFF_Banner.png", 640)]),
    motion("ZQ_EFF_Battle_Number", [node("ZQ_EFF_Spark.png", [kf(0, scaleX="2", scaleY="2", onStart="visible:1"),
                                                              kf(6, tween="1", scaleX="1", scaleY="1"),
                                                              kf(12, y="-20", tween="1", alpha="0", onComplete="visible:0")])]),
    motion("ZQ_EFF_critical2", [flash(15), spark(15, dx=30, dy=-30)]),
    motion("ZQ_MapMove", [slide(60, "ZQ_EFF_Banner.png"), flash(60)]),
    motion("TimeBonusEffect", [slide(36, "ZQ_EFF_Banner.png"), slide(36, "ZQ_EFF_Spark.png"), slide(36, "ZQ_EFF_Spark.png")]),
    motion("Targetting_EFF", [ring(15)]),
    motion("SkillDrag", [slide(15, "ZQ_EFF_Spark.png", -120)]),
    motion("Move_Orb", [spark(15, dx=0, dy=0), ring(15)], loop=True),
    motion("ComboEffect", [banner(18, "ZQ_EFF_Banner.png")]),
    motion("BloodEffect", [spark(15, dx=-30, dy=40), spark(15, dx=35, dy=30)]),
    motion("EFF_Get", [ring(15), spark(15)]),
    # The enemy's attack pose plays on the enemy's own sprite: it ends shown.
    motion("EnemyAttack", [node("ZQ_EFF_Spark.png", [kf(0, scaleX="1", scaleY="1", onStart="visible:1"),
                                                     kf(6, tween="1", scaleX="1.3", scaleY="0.8", y="10"),
                                                     kf(12, tween="1", scaleX="1", scaleY="1", y="0")])]),
    motion("EnemyHit", [spark(9, dx=10, dy=-10)]),
    motion("EnemyHitStrong", [flash(12), spark(12, dx=20, dy=-20)]),
    motion("EnemyIdle", [node("ZQ_EFF_Spark.png", [kf(0, y="0", onStart="visible:1"), kf(30, tween="1", y="-6"),
                                                   kf(30, tween="1", y="0")])], loop=True),
    motion("EnemySkillCutInEffect_1", [slide(36, "ZQ_EFF_Banner.png", 640), flash(36)]),
    motion("Destory_ring1", [ring(15)]),
    motion("BuffIconStart", [node("ZQ_EFF_Spark.png", [kf(0, scaleX="0", scaleY="0", onStart="visible:1"),
                                                       kf(9, tween="1", scaleX="1", scaleY="1")])]),
    motion("BuffIconLoop", [pulse(30, "ZQ_EFF_Spark.png")], loop=True),
    motion("BuffIconEnd", [node("ZQ_EFF_Spark.png", [kf(0, alpha="1", onStart="visible:1"), kf(8, tween="1", alpha="0.2"),
                                                     kf(8, tween="1", alpha="1")])], loop=True),
    motion("ZQ_EFF_Double_Clear", [banner(24, "ZQ_EFF_Banner.png")]),
    motion("ZQ_EFF_Triple_Clear", [banner(24, "ZQ_EFF_Banner.png"), ring(24)]),
    motion("ZQ_EFF_Quad_Clear", [banner(24, "ZQ_EFF_Banner.png"), ring(24)]),
    motion("ZQ_EFF_Penta_Clear", [banner(24, "ZQ_EFF_Banner.png"), ring(24), flash(24)]),
    motion("ZQ_EFF_Multi_Clear", [banner(24, "ZQ_EFF_Banner.png"), ring(24), flash(24)]),
]
# The board's cascade: the match marks, the bursts of cleared blocks (children 1 to 5 take the
# colour's burst pieces), a square's cells, a special block going off and one being made (their
# children take the block's picture), and the thunder along a cleared line.
puzzle += [
    motion("ZQ_Indicator", [pulse(15, "ZQ_EFF_Ring.png")]),
    motion("Block_Destory1", [spark(12, "ZQ_EFF_Spark.png", dx=dx, dy=dy) for dx, dy in
                              ((-40, 30), (40, 30), (-30, -40), (30, -40), (0, 50))]),
    motion("Block_Destory_SquareX2", [ring(12), flash(12)]),
    motion("specailBlockDestory", [pulse(9, "ZQ_EFF_Spark.png"), flash(9)]),
    motion("specailBlockEFF", [node("ZQ_EFF_Spark.png", [kf(0, scaleX="2", scaleY="2", alpha="0", onStart="visible:1"),
                                                         kf(9, tween="1", scaleX="1", scaleY="1", alpha="1"),
                                                         kf(3, onComplete="visible:0")]), ring(12)]),
]
for colour in range(1, 7):
    puzzle.append(motion("EFF_ThunderEFF_%d" % colour, [node("ZQ_EFF_Thunder.png",
                                                             [kf(0, alpha="1", scaleX="1", scaleY="0.2", onStart="visible:1"),
                                                              kf(3, tween="1", scaleY="1"),
                                                              kf(6, tween="1", alpha="0", onComplete="visible:0")],
                                                             Modulate="1")]))
for colour in range(1, 6):
    puzzle.append(motion("ZQ_EFF_2SQUARE_%d_LOOP" % colour, [pulse(30, "ZQ_EFF_Ring.png")], loop=True))
    puzzle.append(motion("ZQ_EFF_2SQUARE_%d_DESTORY" % colour, [ring(15), flash(15)]))
    puzzle.append(motion("ZQ_EFF_SkillOn_%d" % colour, [pulse(30, "ZQ_EFF_Ring.png")], loop=True))
    puzzle.append(motion("ZQ_EFF_Skill_Team_%d" % colour, [flash(30), ring(30)]))
    for other in range(1, 6):
        puzzle.append(motion("ZQ_EFF_CHANGEBLOCK_%d_%d" % (colour, other), [ring(12), spark(12, dx=0, dy=-20)]))

battle = [
    motion("ZQ_EFF_KingsAttack", [flash(45), slide(45, "ZQ_EFF_Banner.png"), ring(45, delay=8)]),
    motion("ZQ_EFF_GeneralsAttack", [flash(45), slide(45, "ZQ_EFF_Banner.png", 640), ring(45, delay=8)]),
    motion("ZQ_EFF_DestroyCard_Boss", [flash(45), ring(45), ring(45, delay=10), spark(40, dy=-100, delay=5)]),
]
for element in range(1, 8):
    battle.append(motion("ZQ_EFF_DestroyCard_%d" % element, [flash(24), ring(24), spark(20, delay=4)]))
    for rank in range(2, 6):
        battle.append(motion("ZQ_EFF_Attack_AddOn_%d_%d" % (element, rank), [spark(15, dx=20, dy=-20), ring(15)]))

pvp = [
    motion("ZQ_EFF_PVP_Start", [flash(30), banner(30, "ZQ_EFF_Banner.png")]),
    motion("ZQ_EFF_PVP_Hit", [spark(12), ring(12)]),
]
menu = [
    motion("ZQ_EFF_Menu_Glow", [pulse(60, "ZQ_EFF_Ring.png")], loop=True),
    # The tournament's shield trap: 1.2 s over the whole screen before the result shows.
    motion("TreasureTrapEffect", [flash(36), ring(36), ring(36, delay=8), spark(30, dx=0, dy=-80, delay=6)]),
]
write("ZQ_PuzzleEFF.xml", puzzle)
write("ZQ_BattleEffect.xml", battle)
write("ZQ_PVPEFF.xml", pvp)
write("MenuEffect.xml", menu)
