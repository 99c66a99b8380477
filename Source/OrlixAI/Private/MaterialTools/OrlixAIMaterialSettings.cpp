#include "MaterialTools/OrlixAIMaterialSettings.h"

#include "Materials/Material.h"

namespace MaterialSettingsHelpers
{
	/** One named setting: its request field, its enumeration with the enumerator prefix, and how it is applied. */
	struct FNamedMaterialSetting
	{
		const TCHAR* Field;
		UEnum* (*GetEnum)();
		const TCHAR* Prefix;
		const TCHAR* RejectionFormat;
		void (*Apply)(UMaterial&, int64);
	};

	TSharedPtr<FJsonValue> SettingEntry(const TCHAR* Field, const TCHAR* Key, const FString& Text)
	{
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("field"), Field);
		Entry->SetStringField(Key, Text);
		return MakeShared<FJsonValueObject>(Entry);
	}

	/** The value of an enumerator named with or without its prefix (the engine default lookup); INDEX_NONE when neither names one. */
	int64 FindEnumValue(UEnum* Enum, const TCHAR* Prefix, const FString& Text)
	{
		if (!Enum)
		{
			return INDEX_NONE;
		}
		const int64 Value = Enum->GetValueByNameString(Text);
		return Value != INDEX_NONE ? Value : Enum->GetValueByNameString(FString(Prefix) + Text);
	}

	const FNamedMaterialSetting NamedMaterialSettings[] = {
		{TEXT("blend_mode"), [] { return StaticEnum<EBlendMode>(); }, TEXT("BLEND_"),
			TEXT("unknown blend mode '{0}' (e.g. Opaque, Masked, Translucent, Additive, Modulate)"),
			[](UMaterial& Material, int64 Value) { Material.BlendMode = static_cast<EBlendMode>(Value); }},
		{TEXT("shading_model"), [] { return StaticEnum<EMaterialShadingModel>(); }, TEXT("MSM_"),
			TEXT("unknown shading model '{0}' (e.g. DefaultLit, Unlit, Subsurface, ClearCoat)"),
			[](UMaterial& Material, int64 Value) { Material.SetShadingModel(static_cast<EMaterialShadingModel>(Value)); }},
		{TEXT("domain"), [] { return StaticEnum<EMaterialDomain>(); }, TEXT("MD_"),
			TEXT("unknown domain '{0}' (e.g. Surface, DeferredDecal, LightFunction, PostProcess, UI)"),
			[](UMaterial& Material, int64 Value) { Material.MaterialDomain = static_cast<EMaterialDomain>(Value); }},
	};

	void ApplyMaterialSettings(const FJsonObject& Request, UMaterial* Material, TArray<TSharedPtr<FJsonValue>>& OutApplied,
		TArray<TSharedPtr<FJsonValue>>& OutRejected)
	{
		for (const FNamedMaterialSetting& Setting : NamedMaterialSettings)
		{
			FString Text;
			if (!Request.TryGetStringField(Setting.Field, Text))
			{
				continue;
			}
			const int64 Value = FindEnumValue(Setting.GetEnum(), Setting.Prefix, Text);
			if (Value == INDEX_NONE)
			{
				OutRejected.Add(SettingEntry(Setting.Field, TEXT("error"), FString::Format(Setting.RejectionFormat, {Text})));
				continue;
			}
			Setting.Apply(*Material, Value);
			OutApplied.Add(SettingEntry(Setting.Field, TEXT("value"), Text));
		}
		bool bTwoSided = false;
		if (Request.TryGetBoolField(TEXT("two_sided"), bTwoSided))
		{
			Material->TwoSided = bTwoSided;
			OutApplied.Add(SettingEntry(TEXT("two_sided"), TEXT("value"), bTwoSided ? TEXT("true") : TEXT("false")));
		}
	}
}
