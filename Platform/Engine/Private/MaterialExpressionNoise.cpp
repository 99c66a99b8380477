// The noise expressions the catalogue cannot describe, as the engine's MaterialExpressionNoise.cpp holds them.
#include "MaterialExpressionMetaData.h"
#include "Materials/MaterialExpressionNoise.h"
#include "Materials/MaterialExpressionVectorNoise.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;
using MaterialExpressionMetaData::ShowAsInputPin;

/** "World Position", or "Translated World Position" for a camera-relative one: the name of a world position input. */
FName GetWorldPositionInputName(EPositionOrigin PositionOrigin);

// The DisplayName text of an entry is what the vector noise caption shows, looked up by the
// entry's number. A node whose NoiseFunction holds 2 is captioned "Perlin Gradient", so the
// numbers here have to agree with the C++ enumerators, and changing a display name changes the
// titles of nodes already placed. VNF_MAX closes the list and carries no display name because it
// is no function to choose.
IMPLEMENT_INTRINSIC_ENUM(EVectorNoiseFunction, TEXT("/Script/Engine"), "EVectorNoiseFunction", UEnum::ECppForm::Regular,
	{{TEXT("VNF_CellnoiseALU"), 0, TEXT("DisplayName=Cellnoise")}, {TEXT("VNF_VectorALU"), 1, TEXT("DisplayName=Perlin 3D Noise")},
		{TEXT("VNF_GradientALU"), 2, TEXT("DisplayName=Perlin Gradient")}, {TEXT("VNF_CurlALU"), 3, TEXT("DisplayName=Perlin Curl")},
		{TEXT("VNF_VoronoiALU"), 4, TEXT("DisplayName=Voronoi")}, {TEXT("VNF_MAX"), 5}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionVectorNoise, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Position"), &UMaterialExpressionVectorNoise::Position);
	AddNativeProperty(Class, TEXT("WorldPositionOriginType"), &UMaterialExpressionVectorNoise::WorldPositionOriginType, CPF_Edit);
	ShowAsInputPin(AddNativeProperty(Class, TEXT("NoiseFunction"), &UMaterialExpressionVectorNoise::NoiseFunction, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Function"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("Quality"), &UMaterialExpressionVectorNoise::Quality, CPF_Edit), TEXT("Advanced"));
	ShowAsInputPin(UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionVectorNoise>(
					   Class, TEXT("bTiling"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionVectorNoise, bTiling), CPF_Edit),
		TEXT("Advanced"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("TileSize"), &UMaterialExpressionVectorNoise::TileSize, CPF_Edit), TEXT("Advanced"));
})

UMaterialExpressionVectorNoise::UMaterialExpressionVectorNoise() : NoiseFunction(VNF_CellnoiseALU), Quality(1), bTiling(false), TileSize(300) {}

// Input 0 stands for Position, whose registered name stays the same while the name shown follows
// WorldPositionOriginType. The name is worked out on each call and not stored, so a change of
// origin shows the next time the node asks. Other indices go to the parent class.
FName UMaterialExpressionVectorNoise::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

// The chosen function comes first and the kind of node second, as two separate captions. With the
// constructor's VNF_CellnoiseALU the array gains "Cellnoise" and then "Vector Noise".
void UMaterialExpressionVectorNoise::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(StaticEnum<EVectorNoiseFunction>()->GetDisplayNameTextByValue(NoiseFunction).ToString());
	OutCaptions.Add(TEXT("Vector Noise"));
}

// As with the vector noise functions, the number links a C++ enumerator to the text of the
// caption. Entry 2 reads "Fast Gradient - 3D Texture" although its name says GradientTex3D, so the
// shown text cannot be used to find an entry by name.
IMPLEMENT_INTRINSIC_ENUM(ENoiseFunction, TEXT("/Script/Engine"), "ENoiseFunction", UEnum::ECppForm::Regular,
	{{TEXT("NOISEFUNCTION_SimplexTex"), 0, TEXT("DisplayName=Simplex - Texture Based")},
		{TEXT("NOISEFUNCTION_GradientTex"), 1, TEXT("DisplayName=Gradient - Texture Based")},
		{TEXT("NOISEFUNCTION_GradientTex3D"), 2, TEXT("DisplayName=Fast Gradient - 3D Texture")},
		{TEXT("NOISEFUNCTION_GradientALU"), 3, TEXT("DisplayName=Gradient - Computational")},
		{TEXT("NOISEFUNCTION_ValueALU"), 4, TEXT("DisplayName=Value - Computational")}, {TEXT("NOISEFUNCTION_VoronoiALU"), 5, TEXT("DisplayName=Voronoi")},
		{TEXT("NOISEFUNCTION_MAX"), 6}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionNoise, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Position"), &UMaterialExpressionNoise::Position);
	AddNativeProperty(Class, TEXT("WorldPositionOriginType"), &UMaterialExpressionNoise::WorldPositionOriginType, CPF_Edit);
	AddNativeProperty(Class, TEXT("FilterWidth"), &UMaterialExpressionNoise::FilterWidth);
	AddNativeProperty(Class, TEXT("Scale"), &UMaterialExpressionNoise::Scale, CPF_Edit);
	AddNativeProperty(Class, TEXT("Quality"), &UMaterialExpressionNoise::Quality, CPF_Edit);
	AddNativeProperty(Class, TEXT("NoiseFunction"), &UMaterialExpressionNoise::NoiseFunction, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Function"));
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionNoise>(
		Class, TEXT("bTurbulence"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionNoise, bTurbulence), CPF_Edit);
	AddNativeProperty(Class, TEXT("Levels"), &UMaterialExpressionNoise::Levels, CPF_Edit);
	AddNativeProperty(Class, TEXT("OutputMin"), &UMaterialExpressionNoise::OutputMin, CPF_Edit);
	AddNativeProperty(Class, TEXT("OutputMax"), &UMaterialExpressionNoise::OutputMax, CPF_Edit);
	AddNativeProperty(Class, TEXT("LevelScale"), &UMaterialExpressionNoise::LevelScale, CPF_Edit);
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionNoise>(
		Class, TEXT("bTiling"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionNoise, bTiling), CPF_Edit);
	AddNativeProperty(Class, TEXT("RepeatSize"), &UMaterialExpressionNoise::RepeatSize, CPF_Edit);
})

UMaterialExpressionNoise::UMaterialExpressionNoise()
	: Scale(1.0f), Quality(1), NoiseFunction(NOISEFUNCTION_SimplexTex), bTurbulence(true), Levels(6), OutputMin(-1.0f), OutputMax(1.0f), LevelScale(2.0f),
	  bTiling(false), RepeatSize(512)
{
}

// GetWorldPositionInputName is declared by hand near the top of this file and defined in
// MaterialExpressions.cpp. A change to its signature has to be made in both places, or the program
// no longer links. FilterWidth, the other input registered for this class, gets its name from the
// parent class.
FName UMaterialExpressionNoise::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionNoise::GetCaption(TArray<FString>& OutCaptions) const
{
	// NoiseFunction is the single setting that reaches the title; turbulence, levels and tiling
	// leave it alone. A new node, with NOISEFUNCTION_SimplexTex, adds "Simplex - Texture Based"
	// here and "Noise" on the next line.
	OutCaptions.Add(StaticEnum<ENoiseFunction>()->GetDisplayNameTextByValue(NoiseFunction).ToString());
	OutCaptions.Add(TEXT("Noise"));
}
