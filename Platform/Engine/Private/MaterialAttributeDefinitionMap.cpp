/*
 * Maps material attributes between their ids, their stored names, their EMaterialProperty values
 * and the names shown to the user. A single static table feeds all the lookups, and an id it does
 * not hold resolves to the "Missing" entry, so callers get a usable answer instead of a null. The
 * display name also depends on the material: its domain and its shading models can rename an
 * attribute. Without a material, the stored name is shown.
 */
#include "Materials/MaterialAttributeDefinitionMap.h"
#include "Materials/Material.h"

// Namespace and key together identify a translation, so changing either one detaches the existing
// translated text. A key used twice below, such as "Tangent" or "Curvature", must carry the same
// source text each time.
#define LOCTEXT_NAMESPACE "MaterialShared"

namespace MaterialAttributeDefinitions
{
	// One attribute. AttributeID is unique in the table, but Property is not: the custom outputs
	// all share MP_CustomOutput and are told apart by id and name only.
	struct FDefinition
	{
		FGuid AttributeID;
		FString AttributeName;
		EMaterialProperty Property;
	};

	/** The engine's ids: saved Get and Set Material Attributes nodes name their attributes by them. */
	const TArray<FDefinition>& Definitions()
	{
		// Built on the first call and kept until the program ends, so references to its entries
		// and names stay valid. The ids must not change, or saved nodes would no longer find their
		// attribute. The order matters for lookups by property, which take the first match.
		static const TArray<FDefinition> All = {
			{FGuid(0x69B8D336, 0x16ED4D49, 0x9AA49729, 0x2F050F7A), TEXT("BaseColor"), MP_BaseColor},
			{FGuid(0x57C3A161, 0x7F064296, 0xB00B24A5, 0xA496F34C), TEXT("Metallic"), MP_Metallic},
			{FGuid(0x9FDAB399, 0x25564CC9, 0x8CD2D572, 0xC12C8FED), TEXT("Specular"), MP_Specular},
			{FGuid(0xD1DD967C, 0x4CAD47D3, 0x9E6346FB, 0x08ECF210), TEXT("Roughness"), MP_Roughness},
			{FGuid(0x55E2B4FB, 0xC1C54DB2, 0x9F11875F, 0x7231EB1E), TEXT("Anisotropy"), MP_Anisotropy},
			{FGuid(0xB769B54D, 0xD08D4440, 0xABC21BA6, 0xCD27D0E2), TEXT("EmissiveColor"), MP_EmissiveColor},
			{FGuid(0xB8F50FBA, 0x2A754EC1, 0x9EF672CF, 0xEB27BF51), TEXT("Opacity"), MP_Opacity},
			{FGuid(0x679FFB17, 0x2BB5422C, 0xAD520483, 0x166E0C75), TEXT("OpacityMask"), MP_OpacityMask},
			{FGuid(0x0FA2821A, 0x200F4A4A, 0xB719B789, 0xC1259C64), TEXT("Normal"), MP_Normal},
			{FGuid(0xD5F8E9CF, 0xCDC3468D, 0xB10E4465, 0x596A7BBA), TEXT("Tangent"), MP_Tangent},
			{FGuid(0xF905F895, 0xD5814314, 0x916D2434, 0x8C40CE9E), TEXT("WorldPositionOffset"), MP_WorldPositionOffset},
			{FGuid(0x199A7166, 0xC67041DC, 0xA68EAD0D, 0x7017D0AD), TEXT("Displacement"), MP_Displacement},
			{FGuid(0x5B8FC679, 0x51CE4082, 0x9D777BEE, 0xF4F72C44), TEXT("SubsurfaceColor"), MP_SubsurfaceColor},
			{FGuid(0x9E502E69, 0x3C8F48FA, 0x94645CFD, 0x28E5428D), TEXT("CustomData0"), MP_CustomData0},
			{FGuid(0xBE4F2FFD, 0x12FC4296, 0xB0124EEA, 0x12C28D92), TEXT("CustomData1"), MP_CustomData1},
			{FGuid(0xE8EBD0AD, 0xB1654CBE, 0xB079C3A8, 0xB39B9F15), TEXT("AmbientOcclusion"), MP_AmbientOcclusion},
			{FGuid(0xD0B0FA03, 0x14D74455, 0xA851BAC5, 0x81A0788B), TEXT("Refraction"), MP_Refraction},
			{FGuid(0x0AC97EC3, 0xE3D047BA, 0xB610167D, 0xC4D919FF), TEXT("PixelDepthOffset"), MP_PixelDepthOffset},
			{FGuid(0xD9423FFF, 0xD77E4D82, 0x8FF9CF5E, 0x055D1255), TEXT("ShadingModel"), MP_ShadingModel},
			{FGuid(0x42BDD2E0, 0xBE714189, 0xA0984BC3, 0xDD0BE872), TEXT("SurfaceThickness"), MP_SurfaceThickness},
			{FGuid(0x5973A03E, 0x13A74E08, 0x92D0CEDD, 0xF2936CF8), TEXT("FrontMaterial"), MP_FrontMaterial},
			{FGuid(0xE0ED040B, 0x82794D93, 0xBD2D59B2, 0xA5BBF41C), TEXT("MaterialAttributes"), MP_MaterialAttributes},
			{FGuid(0xD30EC284, 0xE13A4160, 0x87BB5230, 0x2ED115DC), TEXT("CustomizedUV0"), MP_CustomizedUVs0},
			{FGuid(0xC67B093C, 0x2A5249AA, 0xABC97ADE, 0x4A1F49C5), TEXT("CustomizedUV1"), MP_CustomizedUVs1},
			{FGuid(0x85C15B24, 0xF3E047CA, 0x85856872, 0x01AE0F4F), TEXT("CustomizedUV2"), MP_CustomizedUVs2},
			{FGuid(0x777819DC, 0x31AE4676, 0xB864EF77, 0xB807E873), TEXT("CustomizedUV3"), MP_CustomizedUVs3},
			{FGuid(0xDA63B233, 0xDDF44CAD, 0xB93D867B, 0x8DAFDBCC), TEXT("CustomizedUV4"), MP_CustomizedUVs4},
			{FGuid(0xC2F52B76, 0x4A034388, 0x89119528, 0x2071B190), TEXT("CustomizedUV5"), MP_CustomizedUVs5},
			{FGuid(0x8214A8CA, 0x0CB944CF, 0x9DFD78DB, 0xE48BB55F), TEXT("CustomizedUV6"), MP_CustomizedUVs6},
			{FGuid(0xD8F8D01F, 0xC6F74715, 0xA3CFB4FF, 0x9EF51FAC), TEXT("CustomizedUV7"), MP_CustomizedUVs7},
			{FGuid(0x68934E1B, 0x70EB411B, 0x86DF5AA5, 0xDF2F626C), TEXT("DiffuseColor"), MP_DiffuseColor},
			{FGuid(0xE89CBD84, 0x62EA48BE, 0x80F88521, 0x2B0C403C), TEXT("SpecularColor"), MP_SpecularColor},
			{FGuid(0x5BF6BA94, 0xA3264629, 0xA253A05B, 0x0EABBB86), TEXT("Missing"), MP_MAX},
			{FGuid(0x2091ECA2, 0xB59248EE, 0x8E2CD578, 0xD371926D), TEXT("WorldDisplacement"), MP_WorldDisplacement_DEPRECATED},
			{FGuid(0xA0119D44, 0xC456450D, 0x9C39C933, 0x1F72D8D1), TEXT("TessellationMultiplier"), MP_TessellationMultiplier_DEPRECATED},
			// The outputs of the custom output expressions the engine registers.
			{FGuid(0xFBD7B46E, 0xB1234824, 0xBDE76B23, 0x609F984C), TEXT("BentNormal"), MP_CustomOutput},
			{FGuid(0xAA3D5C04, 0x16294716, 0xBBDEC869, 0x6A27DD72), TEXT("ClearCoatBottomNormal"), MP_CustomOutput},
			{FGuid(0x8EAB2CB2, 0x73634A24, 0x8CD14F47, 0x3F9C8E55), TEXT("CustomEyeTangent"), MP_CustomOutput},
			{FGuid(0xF2D8C70E, 0x42ECA0D1, 0x4652D0AD, 0xB785A065), TEXT("TransmittanceColor"), MP_CustomOutput},
			{FGuid(0xAAA1D0E0, 0xE312458E, 0xF3556BAD, 0xA01277CD), TEXT("ThinTranslucentSurfaceCoverage"), MP_CustomOutput},
			{FGuid(0xDB380E51, 0xBDED47B6, 0xB185A8BE, 0x8EACBFA4), TEXT("FirstPersonInterpolationAlpha"), MP_CustomOutput},
			{FGuid(0x6B1237CA, 0x1B8C43C2, 0xA9C8A020, 0x430F1258), TEXT("MaterialCache"), MP_CustomOutput},
		};
		return All;
	}

	/** The attribute of that id; an unknown id is the "Missing" attribute. */
	const FDefinition& Find(const FGuid& AttributeID)
	{
		// A linear search by id, which is enough for a table of this size.
		const FDefinition* Found = Definitions().FindByPredicate([&AttributeID](const FDefinition& Definition) { return Definition.AttributeID == AttributeID; });
		// The second search is dereferenced without a test, so the table must keep its MP_MAX
		// entry.
		return Found ? *Found : *Definitions().FindByPredicate([](const FDefinition& Definition) { return Definition.Property == MP_MAX; });
	}

	/**
	 * The name of an attribute some shading models rename: the names of the material's models that rename it joined by
	 * " or ", then the default name if any of its models keeps it ("Fuzz Color or Subsurface Color").
	 */
	FText NameForShadingModels(FMaterialShadingModelField ShadingModels, const TArray<TPair<EMaterialShadingModel, FText>>& CustomNames, const FText& DefaultName)
	{
		// Names come out in the order of CustomNames, not in the order of the material's shading
		// models.
		TArray<FString> Names;
		for (const TPair<EMaterialShadingModel, FText>& Custom : CustomNames)
		{
			if (ShadingModels.HasShadingModel(Custom.Key))
			{
				Names.Add(Custom.Value.ToString());
				// ShadingModels was passed by value, so this shortens a local copy and the
				// material keeps its models. What is left after the loop is the set of models that
				// do not rename the attribute.
				ShadingModels.RemoveShadingModel(Custom.Key);
			}
		}
		// For MP_CustomData0, a material with clear coat, hair and one model not in the list gives
		// "Clear Coat or Backlit", then one model is left over, so the result is "Clear Coat or
		// Backlit or Custom Data 0". With clear coat alone nothing is left and the default name is
		// dropped. A field with no models at all gives an empty text.
		if (ShadingModels.CountShadingModels() != 0)
		{
			Names.Add(DefaultName.ToString());
		}
		return FText::FromString(FString::Join(Names, TEXT(" or ")));
	}

	/** The name the editor shows for the attribute in the material (the engine's names when Substrate is off). */
	FText NameInMaterial(const FDefinition& Attribute, const UMaterial& Material)
	{
		// Only the user interface and volume domains change names here; materials of other domains
		// get the general ones.
		const bool bUI = Material.MaterialDomain == MD_UI;
		const bool bVolume = Material.MaterialDomain == MD_Volume;
		// A material can report several shading models at once, which is why a name may have
		// several parts.
		const FMaterialShadingModelField Models = Material.GetShadingModels();
		switch (Attribute.Property)
		{
		case MP_EmissiveColor: return bUI ? LOCTEXT("UIOutputColor", "Final Color") : LOCTEXT("EmissiveColor", "Emissive Color");
		case MP_Opacity: return LOCTEXT("Opacity", "Opacity");
		case MP_OpacityMask: return LOCTEXT("OpacityMask", "Opacity Mask");
		case MP_DiffuseColor: return LOCTEXT("DiffuseColor", "Diffuse Color");
		case MP_SpecularColor: return LOCTEXT("SpecularColor", "Specular Color");
		case MP_BaseColor: return bVolume ? LOCTEXT("Albedo", "Albedo") : LOCTEXT("BaseColor", "Base Color");
		case MP_Metallic:
			// Hair and eye together give "Scatter or Curvature"; "Metallic" is added only if a
			// further model is present.
			return NameForShadingModels(Models, {{MSM_Hair, LOCTEXT("Scatter", "Scatter")}, {MSM_Eye, LOCTEXT("Curvature", "Curvature")}}, LOCTEXT("Metallic", "Metallic"));
		case MP_Specular: return LOCTEXT("Specular", "Specular");
		case MP_Roughness: return LOCTEXT("Roughness", "Roughness");
		case MP_Anisotropy: return LOCTEXT("Anisotropy", "Anisotropy");
		// On hair this input is labelled "Tangent", the same label that MP_Tangent has, so a label
		// alone does not identify an attribute.
		case MP_Normal: return NameForShadingModels(Models, {{MSM_Hair, LOCTEXT("Tangent", "Tangent")}}, LOCTEXT("Normal", "Normal"));
		case MP_Tangent: return LOCTEXT("Tangent", "Tangent");
		case MP_WorldPositionOffset: return bUI ? LOCTEXT("ScreenPosition", "Screen Position") : LOCTEXT("WorldPositionOffset", "World Position Offset");
		case MP_Displacement: return LOCTEXT("Displacement", "Displacement");
		case MP_WorldDisplacement_DEPRECATED: return LOCTEXT("WorldDisplacement", "World Displacement");
		case MP_TessellationMultiplier_DEPRECATED: return LOCTEXT("TessellationMultiplier", "Tessellation Multiplier");
		case MP_SubsurfaceColor:
			// The domain is tested first, so in a volume material the shading models have no say
			// in this name.
			return bVolume ? LOCTEXT("Extinction", "Extinction")
						   : NameForShadingModels(Models, {{MSM_Cloth, LOCTEXT("FuzzColor", "Fuzz Color")}}, LOCTEXT("SubsurfaceColor", "Subsurface Color"));
		case MP_CustomData0:
			// Five models give this one input a meaning of their own, so the label is what tells
			// the user which value is expected.
			return NameForShadingModels(Models,
				{{MSM_ClearCoat, LOCTEXT("ClearCoat", "Clear Coat")}, {MSM_Hair, LOCTEXT("Backlit", "Backlit")}, {MSM_Cloth, LOCTEXT("Cloth", "Cloth")},
					{MSM_Eye, LOCTEXT("IrisMask", "Iris Mask")}, {MSM_SubsurfaceProfile, LOCTEXT("Curvature", "Curvature")}},
				LOCTEXT("CustomData0", "Custom Data 0"));
		case MP_CustomData1:
			return NameForShadingModels(Models,
				{{MSM_ClearCoat, LOCTEXT("ClearCoatRoughness", "Clear Coat Roughness")}, {MSM_Eye, LOCTEXT("IrisDistance", "Iris Distance")}},
				LOCTEXT("CustomData1", "Custom Data 1"));
		case MP_AmbientOcclusion: return LOCTEXT("AmbientOcclusion", "Ambient Occlusion");
		case MP_Refraction: return LOCTEXT("Refraction", "Refraction");
		case MP_PixelDepthOffset: return LOCTEXT("PixelDepthOffset", "Pixel Depth Offset");
		case MP_ShadingModel: return LOCTEXT("ShadingModel", "Shading Model");
		case MP_SurfaceThickness: return LOCTEXT("SurfaceThickness", "Surface Thickness");
		case MP_FrontMaterial: return LOCTEXT("FrontMaterial", "Front Material");
		// The property value is shared by all custom outputs, so the name has to come from the
		// entry itself. It is shown as stored, with no spaces and no translation: "BentNormal".
		case MP_CustomOutput: return FText::FromString(Attribute.AttributeName);
		// Leaves the customized UVs, the whole attributes value and the missing attribute to the
		// code below the switch.
		default: break;
		}
		// Relies on the eight customized UV values being consecutive in the enum; a value inserted
		// among them would shift the numbers.
		if (Attribute.Property >= MP_CustomizedUVs0 && Attribute.Property <= MP_CustomizedUVs7)
		{
			// MP_CustomizedUVs3 is 3 above the first, so it reads "Customized UV 3", while its
			// stored name is "CustomizedUV3".
			return FText::FromString(FString::Printf(TEXT("Customized UV %d"), Attribute.Property - MP_CustomizedUVs0));
		}
		// The whole attributes value and the missing attribute have no name of their own in a material.
		return LOCTEXT("Missing", "Missing");
	}
}

const FString& FMaterialAttributeDefinitionMap::GetAttributeName(const FGuid& AttributeID)
{
	// The reference points into the static table, so the caller may hold on to it. An unknown id
	// gives "Missing".
	return MaterialAttributeDefinitions::Find(AttributeID).AttributeName;
}

FText FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(EMaterialProperty Property, UMaterial* Material)
{
	// Takes the first entry with this property. That is exact where a property has one entry;
	// MP_CustomOutput has seven, and the first is BentNormal, so use the id overload to name a
	// particular custom output.
	const MaterialAttributeDefinitions::FDefinition* Found =
		MaterialAttributeDefinitions::Definitions().FindByPredicate([Property](const MaterialAttributeDefinitions::FDefinition& Definition) { return Definition.Property == Property; });
	// Goes on through the id overload, so both overloads treat a null material alike.
	return GetDisplayNameForMaterial(Found ? Found->AttributeID : FGuid(), Material);
}

FText FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(const FGuid& AttributeID, UMaterial* Material)
{
	// The material may be null: the stored name is then used as it is, so the base color reads
	// "BaseColor" instead of "Base Color", and no domain or shading model renames it.
	return Material ? MaterialAttributeDefinitions::NameInMaterial(MaterialAttributeDefinitions::Find(AttributeID), *Material)
					: FText::FromString(GetAttributeName(AttributeID));
}

EMaterialProperty FMaterialAttributeDefinitionMap::GetProperty(const FGuid& AttributeID)
{
	// An unknown id gives MP_MAX, the property of the "Missing" entry, so callers should test for
	// it before using the result as an index.
	return MaterialAttributeDefinitions::Find(AttributeID).Property;
}

#undef LOCTEXT_NAMESPACE
