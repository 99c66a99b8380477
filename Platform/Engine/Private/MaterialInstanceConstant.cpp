/*
 * Sets a material instance's scalar, vector, texture and static switch values by finding the array
 * entry for a parameter, or adding one, and overwriting its value.
 */
#include "Materials/MaterialInstanceConstant.h"
#include "Engine/Texture.h"

namespace MaterialInstanceOverrides
{
	/** The instance's own value for the parameter, added when it has none yet. */
	template <typename TValue>
	TValue& FindOrAddOverride(TArray<TValue>& Values, const FMaterialParameterInfo& ParameterInfo)
	{
		// The whole ParameterInfo must match, so setting one parameter to 0.2 and then 0.5 leaves
		// a single entry holding 0.5.
		if (TValue* Existing = Values.FindByPredicate([&ParameterInfo](const TValue& Value) { return Value.ParameterInfo == ParameterInfo; }))
		{
			return *Existing;
		}
		// The reference points into the array's storage, which a later add may move, so callers
		// write through it at once.
		TValue& Added = Values.AddDefaulted_GetRef();
		// Without this key the next lookup would miss the entry and add another.
		Added.ParameterInfo = ParameterInfo;
		return Added;
	}
}

void UMaterialInstanceConstant::SetScalarParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, float Value)
{
	MaterialInstanceOverrides::FindOrAddOverride(ScalarParameterValues, ParameterInfo).ParameterValue = Value;
}

void UMaterialInstanceConstant::SetVectorParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, FLinearColor Value)
{
	MaterialInstanceOverrides::FindOrAddOverride(VectorParameterValues, ParameterInfo).ParameterValue = Value;
}

void UMaterialInstanceConstant::SetTextureParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, UTexture* Value)
{
	MaterialInstanceOverrides::FindOrAddOverride(TextureParameterValues, ParameterInfo).ParameterValue = Value;
}

void UMaterialInstanceConstant::SetStaticSwitchParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, bool Value)
{
	FStaticSwitchParameter& Switch = MaterialInstanceOverrides::FindOrAddOverride(StaticParameters.StaticSwitchParameters, ParameterInfo);
	Switch.Value = Value;
	// Set for found and new entries alike, even when Value is false.
	Switch.bOverride = true;
}
