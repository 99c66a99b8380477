#pragma once

#include "CoreMinimal.h"
#include "Materials/Material.h"

class IMaterialEditor;

/** A material output the tools name, and its property. */
struct FOrlixAIMaterialRootProperty
{
	EMaterialProperty Property;
	const TCHAR* Name;
};

/** The material outputs the tools list and find by name, in listing order. */
extern const FOrlixAIMaterialRootProperty GMaterialRootProperties[18];

/**
 * The material a tool works on: the open Material Editor's working copy when the material is open in one (OutEditor
 * set), the material itself otherwise (OutEditor null).
 */
UMaterial* ResolveMaterialEditTarget(UMaterial* Material, IMaterialEditor*& OutEditor);

/** Rebuilds the open editor's graph from its working material and makes the editor show the change; null does nothing. */
void SyncOpenMaterialEditor(IMaterialEditor* Editor, UMaterial* Material);
