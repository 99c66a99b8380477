#include "MaterialTools/OrlixAIMaterialSettings.h"

#include "Materials/Material.h"
#include "OrlixAINameCheck.h"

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
		/** Whether the material may take the value; null when every shown entry may be set. */
		bool (*IsSettable)(int64);
	};

	TSharedPtr<FJsonValue> SettingEntry(const TCHAR* Field, const TCHAR* Key, const FString& Text)
	{
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("field"), Field);
		Entry->SetStringField(Key, Text);
		return MakeShared<FJsonValueObject>(Entry);
	}

	/**
	 * Entries the editor never offers: those marked Hidden and the enum's closing _MAX entry (always the last one).
	 * Setting one would give the material a value it cannot hold.
	 */
	bool IsHiddenEnumValue(const UEnum& Enum, int64 Value)
	{
		const int32 Index = Enum.GetIndexByValue(Value);
		return Index == INDEX_NONE || Index == Enum.NumEnums() - 1 || Enum.HasMetaData(TEXT("Hidden"), Index);
	}

	/**
	 * The value of an enumerator named with or without its prefix (the engine default lookup); INDEX_NONE when
	 * neither names one or the entry is hidden.
	 */
	int64 FindEnumValue(UEnum* Enum, const TCHAR* Prefix, const FString& Text)
	{
		if (!Enum)
		{
			return INDEX_NONE;
		}
		int64 Value = Enum->GetValueByNameString(Text);
		Value = Value != INDEX_NONE ? Value : Enum->GetValueByNameString(FString(Prefix) + Text);
		return Value != INDEX_NONE && IsHiddenEnumValue(*Enum, Value) ? static_cast<int64>(INDEX_NONE) : Value;
	}

	const FNamedMaterialSetting NamedMaterialSettings[] = {
		{TEXT("blend_mode"), [] { return StaticEnum<EBlendMode>(); }, TEXT("BLEND_"),
			TEXT("unknown blend mode '{0}' (e.g. Opaque, Masked, Translucent, Additive, Modulate)"),
			[](UMaterial& Material, int64 Value) { Material.BlendMode = static_cast<EBlendMode>(Value); }, nullptr},
		{TEXT("shading_model"), [] { return StaticEnum<EMaterialShadingModel>(); }, TEXT("MSM_"),
			TEXT("unknown shading model '{0}' (e.g. DefaultLit, Unlit, Subsurface, ClearCoat)"),
			[](UMaterial& Material, int64 Value) { Material.SetShadingModel(static_cast<EMaterialShadingModel>(Value)); },
			// SetShadingModel keeps one model in the material's shading-model set: "from material expression" is no
			// such model (the graph chooses), so it is refused like an unknown name.
			[](int64 Value) { return Value < MSM_NUM; }},
		{TEXT("domain"), [] { return StaticEnum<EMaterialDomain>(); }, TEXT("MD_"),
			TEXT("unknown domain '{0}' (e.g. Surface, DeferredDecal, LightFunction, PostProcess, UI)"),
			[](UMaterial& Material, int64 Value) { Material.MaterialDomain = static_cast<EMaterialDomain>(Value); }, nullptr},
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
			// Name lookups end at a NUL: "Masked" followed by hidden characters must not read as Masked.
			if (const FString Hidden = OrlixAINameCheck::WhyHiddenCharacterIsRefused(Text, Setting.Field); !Hidden.IsEmpty())
			{
				OutRejected.Add(SettingEntry(Setting.Field, TEXT("error"), Hidden));
				continue;
			}
			const int64 Value = FindEnumValue(Setting.GetEnum(), Setting.Prefix, Text);
			if (Value == INDEX_NONE || (Setting.IsSettable && !Setting.IsSettable(Value)))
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
