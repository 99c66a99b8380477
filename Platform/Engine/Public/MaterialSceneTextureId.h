#pragma once

#include "CoreMinimal.h"

/** The screen-aligned textures of the renderer a material can read: scene colour and depth, the GBuffer, post-process inputs. */
enum ESceneTextureId : int
{
	PPI_SceneColor,
	PPI_SceneDepth,
	PPI_DiffuseColor,
	PPI_SpecularColor,
	PPI_SubsurfaceColor,
	PPI_BaseColor,
	PPI_Specular,
	PPI_Metallic,
	PPI_WorldNormal,
	PPI_SeparateTranslucency,
	PPI_Opacity,
	PPI_Roughness,
	PPI_MaterialAO,
	PPI_CustomDepth,
	PPI_PostProcessInput0,
	PPI_PostProcessInput1,
	PPI_PostProcessInput2,
	PPI_PostProcessInput3,
	PPI_PostProcessInput4,
	PPI_PostProcessInput5,
	PPI_PostProcessInput6,
	PPI_DecalMask,
	PPI_ShadingModelColor,
	PPI_ShadingModelID,
	PPI_AmbientOcclusion,
	PPI_CustomStencil,
	PPI_StoredBaseColor,
	PPI_StoredSpecular,
	PPI_Velocity,
	PPI_WorldTangent,
	PPI_Anisotropy,
	PPI_IsFirstPerson,
	/** Used internally for user scene textures, which the renderer maps to post-process inputs. */
	PPI_UserSceneTexture0 = 32,
	PPI_UserSceneTexture1,
	PPI_UserSceneTexture2,
	PPI_UserSceneTexture3,
	PPI_UserSceneTexture4,
	PPI_UserSceneTexture5,
	PPI_UserSceneTexture6,
};

template <>
ENGINE_API UEnum* StaticEnum<ESceneTextureId>();
