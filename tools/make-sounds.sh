#!/usr/bin/env bash
# Generates every sound clip and music track of the game with sox, from
# nothing but synthesis: assets/sounds/ (WAV for clips under a second, OGG for
# the longer ones) and assets/music/ (OGG). Mono, 22050 Hz. The output is the
# same on every run: sox runs with its fixed random seed (-R) and without
# dither (-D), and noise is cut from one generated strip at fixed offsets.
#
# Usage: tools/make-sounds.sh [assets folder]   (default: the repository's assets/)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="${1:-$here/../assets}"
sounds="$assets/sounds"
music="$assets/music"
mkdir -p "$sounds" "$music"

command -v sox >/dev/null || { echo "make-sounds.sh: sox is needed (Debian package sox)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RATE=22050
# sox plucks strings only at 44.1 kHz or more, so everything is synthesized at
# twice the rate and resampled; lengths given in samples ("123s") inside a
# synth chain count at SYNTH_RATE.
SYNTH_RATE=44100
SOX=(sox -R -D -q)
OGG_QUALITY=3

# synth OUT CHANNELS SYNTH-ARGS... [-- EFFECTS...]: a synthesized clip (one
# tone per channel), taken down 12 dB so that filters cannot clip, then mixed
# to mono. Levels are set at the end of each clip by normalising.
synth() {
  local out="$1" channels="$2"
  shift 2
  local synth_args=()
  while (($#)) && [[ "$1" != -- ]]; do
    synth_args+=("$1")
    shift
  done
  (($#)) && shift
  "${SOX[@]}" -r "$SYNTH_RATE" -c "$channels" -n -b 16 "$out" synth "${synth_args[@]}" gain -12 "$@" remix - rate "$RATE"
}

# fx IN OUT EFFECTS...: runs effects over a clip.
fx() {
  local in="$1" out="$2"
  shift 2
  "${SOX[@]}" "$in" -b 16 "$out" "$@"
}

# mix OUT IN...: mixes clips of any length (the longest sets the length).
mix() {
  local out="$1"
  shift
  "${SOX[@]}" -m "$@" -b 16 "$out"
}

# cat OUT IN...: plays clips one after the other.
cat_() {
  local out="$1"
  shift
  "${SOX[@]}" "$@" -b 16 "$out"
}

# ogg IN OUT: encodes a finished clip.
ogg() { "${SOX[@]}" "$1" -C "$OGG_QUALITY" "$2"; }

# Noise strips that footsteps, whooshes and thuds are cut from.
synth "$work/brown.wav" 1 6 brownnoise
synth "$work/white.wav" 1 6 whitenoise
synth "$work/pink.wav" 1 6 pinknoise

# ---------------------------------------------------------------- footsteps
# A short filtered noise burst over a low thud; each variant takes its noise
# from another part of the strip and sits a little higher or lower. The clip
# lasts one step at its gait's speed (the burst, then silence): the player
# plays footsteps back to back, so the clip's length is the rhythm. Walking
# at 6 units a second takes a step of about 2.3 units, 0.38 s; running at 9,
# 0.3 s; crouching at 3, 0.45 s.
step() {
  local out="$1" offset="$2" length="$3" lowpass="$4" thud="$5" level="$6" period="$7"
  fx "$work/brown.wav" "$work/step_noise.wav" trim "$offset" "$length" \
    highpass 70 lowpass "$lowpass" fade q 0.003 "$length" "$(awk "BEGIN { print $length * 0.8 }")"
  synth "$work/step_thud.wav" 1 "$length" sine "$thud:$((thud / 2))" -- \
    fade q 0.002 "$length" "$(awk "BEGIN { print $length * 0.9 }")"
  mix "$work/step.wav" -v 0.6 "$work/step_noise.wav" -v 0.3 "$work/step_thud.wav"
  fx "$work/step.wav" "$out" gain -n "$level" pad 0 "$(awk "BEGIN { print $period - $length }")"
}

for i in 1 2 3 4 5; do
  step "$sounds/walk_$i.wav" "0.$((i * 17))" 0.16 $((650 + i * 70)) $((90 + i * 6)) -6 0.38
  step "$sounds/crouch_$i.wav" "1.$((i * 13))" 0.12 $((380 + i * 40)) $((80 + i * 5)) -14 0.45
  step "$sounds/run_$i.wav" "2.$((i * 11))" 0.11 $((1200 + i * 110)) $((110 + i * 8)) -4 0.3
done

# ---------------------------------------------------------------- jumps
for i in 1 2 3 4 5; do
  fx "$work/pink.wav" "$work/whoosh.wav" trim "3.$((i * 12))" 0.26 \
    highpass 400 lowpass $((2400 + i * 200)) fade t 0.05 0.26 0.18
  synth "$work/rise.wav" 1 0.26 sine "$((170 + i * 14))-$((360 + i * 30))" -- fade q 0.005 0.26 0.2
  mix "$work/jump.wav" -v 0.55 "$work/whoosh.wav" -v 0.35 "$work/rise.wav"
  fx "$work/jump.wav" "$sounds/jump_$i.wav" gain -n -5
done

# Air jumps: a bright upward sweep with a shimmer, higher than the ground jump.
for i in 1 2 3; do
  synth "$work/air.wav" 2 0.34 sine "$((520 + i * 60)):$((1100 + i * 120))" \
    sine "$((780 + i * 90)):$((1650 + i * 180))" -- tremolo 28 40 fade q 0.005 0.34 0.26
  fx "$work/white.wav" "$work/air_noise.wav" trim "4.$((i * 20))" 0.2 highpass 3000 fade t 0.01 0.2 0.18
  mix "$work/air_jump.wav" -v 0.7 "$work/air.wav" -v 0.2 "$work/air_noise.wav"
  fx "$work/air_jump.wav" "$sounds/air_jump_$i.wav" gain -n -6
done

# Landing: a heavier thud with a gritty tail.
synth "$work/land_thud.wav" 1 0.3 sine 120:38 -- fade q 0.002 0.3 0.26
fx "$work/brown.wav" "$work/land_noise.wav" trim 5.1 0.24 lowpass 500 fade q 0.002 0.24 0.2
mix "$work/landing.wav" -v 0.5 "$work/land_thud.wav" -v 0.45 "$work/land_noise.wav"
fx "$work/landing.wav" "$sounds/landing.wav" gain -n -3

# ---------------------------------------------------------------- interface
synth "$sounds/ui_click.wav" 1 0.035 sine 1750 -- fade q 0.001 0.035 0.03 gain -n -8

synth "$work/click_dry.wav" 1 0.035 sine 1500 -- fade q 0.001 0.035 0.03 pad 0 0.45
fx "$work/click_dry.wav" "$sounds/ui_click_echo.wav" echo 0.8 0.5 90 0.5 180 0.3 270 0.18 gain -n -8

synth "$work/next_a.wav" 1 0.05 sine 1200 -- fade q 0.002 0.05 0.04
synth "$work/next_b.wav" 1 0.07 sine 1600 -- fade q 0.002 0.07 0.06
cat_ "$work/next.wav" "$work/next_a.wav" "$work/next_b.wav"
fx "$work/next.wav" "$sounds/ui_click_next.wav" gain -n -8

synth "$sounds/ui_click_select.wav" 2 0.14 sine 880 sine 1320 -- fade q 0.002 0.14 0.12 gain -n -8

# Epic select: a quick major arpeggio into a ringing chord.
epic=()
for n in 3 7 10 15; do
  synth "$work/epic_$n.wav" 1 0.08 pluck "%$n" -- fade q 0.002 0.08 0.03
  epic+=("$work/epic_$n.wav")
done
synth "$work/epic_chord.wav" 3 0.9 pluck %15 pluck %19 pluck %22 -- fade q 0.002 0.9 0.6
cat_ "$work/epic_run.wav" "${epic[@]}" "$work/epic_chord.wav"
fx "$work/epic_run.wav" "$work/epic.wav" reverb 40 pad 0 0.2 gain -n -6
ogg "$work/epic.wav" "$sounds/ui_click_epicSelect.ogg"

# ---------------------------------------------------------------- level effects
# Slow motion: a falling sweep going in, a rising one coming out.
synth "$work/slow_in.wav" 2 0.9 sine 900:110 sine 1350:165 -- fade q 0.02 0.9 0.4
fx "$work/slow_in.wav" "$work/slowmo_start.wav" reverb 50 gain -n -6
ogg "$work/slowmo_start.wav" "$sounds/slowmo_start.ogg"
synth "$work/slow_out.wav" 2 0.7 sine 140:950 sine 210:1425 -- fade q 0.02 0.7 0.3
fx "$work/slow_out.wav" "$work/slowmo_end.wav" reverb 40 gain -n -6
ogg "$work/slowmo_end.wav" "$sounds/slowmo_end.ogg"

# Trampoline: a springy rising boing.
synth "$work/boing.wav" 1 0.42 sine 110:460 -- tremolo 18 45 fade q 0.003 0.42 0.3
fx "$work/boing.wav" "$sounds/trampoline.wav" gain -n -4

# Shake: a low rumble that pulses and dies away.
fx "$work/brown.wav" "$work/rumble.wav" trim 0.5 1.3 lowpass 260 tremolo 9 60 fade q 0.05 1.3 0.9
fx "$work/rumble.wav" "$work/shake.wav" gain -n -3
ogg "$work/shake.wav" "$sounds/shake.ogg"

# Death: a falling, distorted saw with a burst of noise.
synth "$work/death_saw.wav" 1 1.1 sawtooth 420:60 -- lowpass 1600 overdrive 12 fade q 0.005 1.1 0.6
fx "$work/white.wav" "$work/death_noise.wav" trim 1.7 0.35 lowpass 3000 fade q 0.002 0.35 0.3
mix "$work/death.wav" -v 0.6 "$work/death_saw.wav" -v 0.3 "$work/death_noise.wav"
fx "$work/death.wav" "$work/death_out.wav" gain -n -4
ogg "$work/death_out.wav" "$sounds/death.ogg"

# Checkpoint: a two-note chime.
synth "$work/chime_a.wav" 1 0.16 pluck %7 -- fade q 0.002 0.16 0.04
synth "$work/chime_b.wav" 2 0.7 pluck %14 pluck %19 -- fade q 0.002 0.7 0.5
cat_ "$work/chime.wav" "$work/chime_a.wav" "$work/chime_b.wav"
fx "$work/chime.wav" "$work/checkpoint.wav" reverb 45 pad 0 0.3 gain -n -5
ogg "$work/checkpoint.wav" "$sounds/checkpoint.ogg"

# Level complete: a fanfare run up a major chord and a held chord.
fan=()
for n in -9 -5 -2 3 7; do
  synth "$work/fan_$n.wav" 2 0.13 pluck "%$n" pluck "%$((n + 12))" -- fade q 0.002 0.13 0.04
  fan+=("$work/fan_$n.wav")
done
synth "$work/fan_chord.wav" 4 1.6 pluck %3 pluck %7 pluck %10 sine %-9 -- fade q 0.005 1.6 1.1
cat_ "$work/fanfare.wav" "${fan[@]}" "$work/fan_chord.wav"
fx "$work/fanfare.wav" "$work/level_complete.wav" reverb 50 pad 0 0.3 gain -n -4
ogg "$work/level_complete.wav" "$sounds/level_complete.ogg"

# Pickup: a quick rising blip, a fifth and an octave.
synth "$work/pick_a.wav" 1 0.05 square %7 -- lowpass 3500 fade q 0.002 0.05 0.015
synth "$work/pick_b.wav" 1 0.16 square %19 -- lowpass 3500 fade q 0.002 0.16 0.12
cat_ "$work/pickup.wav" "$work/pick_a.wav" "$work/pick_b.wav"
fx "$work/pickup.wav" "$sounds/pickup.wav" gain -n -9

# ---------------------------------------------------------------- music
# Notes are semitones from A4 (440 Hz). Lengths are counted in samples so that
# bars line up exactly and a loop joins without a gap.

# bar OUT BPM ROOT QUALITY STYLE: one bar of four beats on a chord: plucked
# eighth-note arpeggio, bass on the beats, a soft pad and (STYLE "drums") a beat.
bar() {
  local out="$1" bpm="$2" root="$3" quality="$4" style="$5"
  local eighth=$((RATE * 30 / bpm * 2)) third=4
  [[ "$quality" == minor ]] && third=3
  local beat=$((eighth * 2)) length=$((eighth * 8))
  local arp=() n i=0
  for n in 0 "$third" 7 12 7 "$third" 12 7; do
    synth "$work/arp_$i.wav" 1 "${eighth}s" pluck "%$((root + n))" -- fade q 0.002 "${eighth}s" "$((eighth / 2))s"
    arp+=("$work/arp_$i.wav")
    i=$((i + 1))
  done
  cat_ "$work/arp.wav" "${arp[@]}"

  local bass=()
  i=0
  for n in 0 0 7 0; do
    synth "$work/bass_$i.wav" 1 "${beat}s" square "%$((root - 24 + n))" -- lowpass 500 \
      fade q 0.004 "${beat}s" "$((beat * 2 / 3))s"
    bass+=("$work/bass_$i.wav")
    i=$((i + 1))
  done
  cat_ "$work/bass.wav" "${bass[@]}"

  synth "$work/pad.wav" 3 "${length}s" sine "%$((root - 12))" sine "%$((root - 12 + third))" \
    sine "%$((root - 5))" -- tremolo 3 20 fade h 0.08 "${length}s" 0.25

  if [[ "$style" == drums ]]; then
    mix "$out" -v 0.35 "$work/arp.wav" -v 0.3 "$work/bass.wav" -v 0.2 "$work/pad.wav" -v 0.35 "$work/drums_$bpm.wav"
  else
    mix "$out" -v 0.45 "$work/arp.wav" -v 0.3 "$work/bass.wav" -v 0.25 "$work/pad.wav"
  fi
}

# drums BPM: one bar of kick, snare and hats at this tempo.
drums() {
  local bpm="$1"
  local eighth=$((RATE * 30 / bpm))
  local beat=$((eighth * 2))
  synth "$work/kick.wav" 1 7056s sine 140:42 -- fade q 0.002 7056s 0.13 pad 0 "$((beat * 2 - 7056))s"
  fx "$work/white.wav" "$work/snare_n.wav" trim 2.9 2646s bandpass 1900 1.2q fade q 0.001 2646s 0.11
  fx "$work/snare_n.wav" "$work/snare.wav" pad 0 "$((beat - 2646))s"
  fx "$work/white.wav" "$work/hat.wav" trim 3.3 661s highpass 7000 fade q 0.001 661s 0.028 pad 0 "$((eighth - 661))s"
  cat_ "$work/hats.wav" "$work/hat.wav" "$work/hat.wav"
  mix "$work/beat_k.wav" -v 0.8 "$work/kick.wav" -v 0.2 "$work/hats.wav"
  mix "$work/beat_s.wav" -v 0.6 "$work/snare.wav" -v 0.2 "$work/hats.wav"
  cat_ "$work/drums_$bpm.wav" "$work/beat_k.wav" "$work/beat_s.wav" "$work/beat_k.wav" "$work/beat_s.wav"
}

# track OUT BPM STYLE CHORD...: one bar per chord, each chord given as
# ROOT:QUALITY; bars of the same chord are made once.
track() {
  local out="$1" bpm="$2" style="$3"
  shift 3
  [[ "$style" == drums ]] && drums "$bpm"
  local parts=() chord
  for chord in "$@"; do
    local name="$work/bar_${bpm}_${style}_${chord/:/_}.wav"
    [[ -f "$name" ]] || bar "$name" "$bpm" "${chord%%:*}" "${chord##*:}" "$style"
    parts+=("$name")
  done
  cat_ "$work/track.wav" "${parts[@]}"
  # Plucked strings are bright; a gentle top cut softens them. Only the songs
  # get a room: a reverb tail would not carry over the loop point.
  if [[ "$style" == drums ]]; then
    fx "$work/track.wav" "$work/track_n.wav" lowpass 5500 reverb 20 gain -n -3
  else
    fx "$work/track.wav" "$work/track_n.wav" lowpass 5500 gain -n -3
  fi
  ogg "$work/track_n.wav" "$out"
}

C=-9:major G=-2:major Am=0:minor F=-4:major Dm=-7:minor E=-5:major Em=-5:minor D=-7:major

# Soundtrack 1: bright, C G Am F.
track "$music/soundtrack_1.ogg" 112 drums $C $G $Am $F $C $G $Am $F $C $G $Am $F $C $G $F $C
# Soundtrack 2: darker and slower, in A minor.
track "$music/soundtrack_2.ogg" 96 drums $Am $F $C $G $Dm $Am $E $Am $Am $F $C $G $Dm $Am $E $Am
# Soundtrack 3: driving, Em C G D.
track "$music/soundtrack_3.ogg" 128 drums $Em $C $G $D $Em $C $G $D $Em $C $G $D $Em $C $G $D $Em $C $D $Em

# Intro loop: four bars without drums, looping cleanly (every note and the pad
# fall silent at the bar's end, so the end meets the start).
track "$music/intro_loop.ogg" 120 soft $Am $F $C $G

# Intro opening: about five seconds of a swelling A minor pad with a rising
# noise wash, ending where the loop takes over.
synth "$work/open_pad.wav" 4 5 sine %-24 sine %-21 sine %-17 sine %-12 -- tremolo 0.8 30 fade t 3 5 0.25
fx "$work/pink.wav" "$work/open_wash.wav" trim 0 5 highpass 300 lowpass 2500 fade t 4.5 5 0.3
mix "$work/open.wav" -v 0.8 "$work/open_pad.wav" -v 0.15 "$work/open_wash.wav"
fx "$work/open.wav" "$work/open_n.wav" gain -n -4
ogg "$work/open_n.wav" "$music/intro_open.ogg"

echo "make-sounds.sh: wrote $(ls "$sounds" | wc -l) clips to $sounds and $(ls "$music" | wc -l) tracks to $music"
