/*
 * Holds the named colours and turns hue, saturation and value into RGB. MakeRandomColor passes a
 * hue byte to MakeFromHSV8, which scales it to degrees and leaves the conversion to
 * HSVToLinearRGB. Until that last step an FLinearColor carries hue, saturation and value in R, G
 * and B, so it can't be shown as a colour yet.
 */
#include "Math/Color.h"
#include "Containers/UnrealString.h"
#include <atomic>
#include <cmath>

const FLinearColor FLinearColor::White{1.0f, 1.0f, 1.0f, 1.0f};
const FLinearColor FLinearColor::Black{0.0f, 0.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Transparent{0.0f, 0.0f, 0.0f, 0.0f};
const FLinearColor FLinearColor::Red{1.0f, 0.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Green{0.0f, 1.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Blue{0.0f, 0.0f, 1.0f, 1.0f};
const FLinearColor FLinearColor::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.0f};

FLinearColor FLinearColor::MakeRandomColor()
{
	// A step of 157, prime to 256, makes calls in a row give colours far apart.
	static std::atomic<uint32> NextHue(0);
	// fetch_add returns the old value, so the first call gives hue 0. The cast keeps the low byte,
	// which stays in step when the counter wraps.
	return MakeFromHSV8(static_cast<uint8>(NextHue.fetch_add(157, std::memory_order_relaxed)), 255, 255);
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
	// 255 falls just short of a full turn.
	return FLinearColor(static_cast<float>(H) * (360.0f / 256.0f), static_cast<float>(S) / 255.0f, static_cast<float>(V) / 255.0f).HSVToLinearRGB();
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;
	const float Sector = std::floor(Hue / 60.0f);
	const float WithinSector = Hue / 60.0f - Sector;
	const float Low = Value * (1.0f - Saturation);
	const float Falling = Value * (1.0f - WithinSector * Saturation);
	const float Rising = Value * (1.0f - (1.0f - WithinSector) * Saturation);
	// Hue byte 157 is 220.78 degrees: sector 3, 0.68 of the way through, so full saturation and
	// value give (0, 0.32, 1).
	switch (static_cast<uint32>(Sector) % 6)
	{
	case 0: return FLinearColor(Value, Rising, Low, A);
	case 1: return FLinearColor(Falling, Value, Low, A);
	case 2: return FLinearColor(Low, Value, Rising, A);
	case 3: return FLinearColor(Low, Falling, Value, A);
	case 4: return FLinearColor(Rising, Low, Value, A);
	default: return FLinearColor(Value, Low, Falling, A);
	}
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}
