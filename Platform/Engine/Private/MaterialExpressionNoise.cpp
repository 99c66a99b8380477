// The noise expressions the catalogue cannot describe, as the engine's MaterialExpressionNoise.cpp holds them.
#include "MaterialExpressionMetaData.h"
#include "Materials/MaterialExpressionVectorNoise.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;
using MaterialExpressionMetaData::ShowAsInputPin;

/** "World Position", or "Translated World Position" for a camera-relative one: the name of a world position input. */
FName GetWorldPositionInputName(EPositionOrigin PositionOrigin);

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

FName UMaterialExpressionVectorNoise::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionVectorNoise::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(StaticEnum<EVectorNoiseFunction>()->GetDisplayNameTextByValue(NoiseFunction).ToString());
	OutCaptions.Add(TEXT("Vector Noise"));
}
