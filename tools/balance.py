#!/usr/bin/env python3
"""Win rates of the person's seat per mode and character, from seeded `velkor sim` runs.

    python3 tools/balance.py [--velkor PATH] [--matches N] [--seed S] [--modes A,B] [--level L] [--profile]

Runs one simulator process per character in parallel and prints one table row per mode. By default
every match is a new player's; with --profile each character's matches are one player's run, every
result applied to the profile, so the difficulty control sees the player's own recent results.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess

CHARACTERS = ["Bomber", "Defender", "Cruiser", "Fighter", "Stealth", "Jumper"]


def run(velkor, mode, character, matches, seed, level, profile):
    command = [velkor, "sim", "--mode", mode, "--matches", str(matches), "--seed", str(seed),
               "--character", character]
    if level is not None:
        command += ["--level", str(level)]
    if profile:
        command += ["--profile"]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velkor", default="build/dev/bin/velkor")
    parser.add_argument("--matches", type=int, default=200)
    parser.add_argument("--seed", type=int, default=100)
    parser.add_argument("--modes", default="LastManStanding,TeamSoccer,DodgeBall")
    parser.add_argument("--level", type=int)
    parser.add_argument("--profile", action="store_true")
    args = parser.parse_args()

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for mode in args.modes.split(","):
            futures = [pool.submit(run, args.velkor, mode, c, args.matches, args.seed, args.level,
                                   args.profile)
                       for c in CHARACTERS]
            cells, seconds, unfinished = [], [], 0
            for character, future in zip(CHARACTERS, futures):
                lines = future.result()
                wins = sum(1 for line in lines if line["result"] == "Win")
                unfinished += sum(1 for line in lines if line["result"] == "Unfinished")
                seconds += [line["playSeconds"] for line in lines]
                cells.append(f"{character} {100 * wins / len(lines):.0f}%")
            print(f"{mode}: {', '.join(cells)}; unfinished {unfinished}; "
                  f"play avg {sum(seconds) / len(seconds):.0f} s, max {max(seconds):.0f} s", flush=True)


if __name__ == "__main__":
    main()
