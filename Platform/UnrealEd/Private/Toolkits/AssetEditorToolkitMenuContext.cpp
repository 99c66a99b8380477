/*
 * Registers the menu context class, adding no reflected properties to it.
 */
#include "Toolkits/AssetEditorToolkitMenuContext.h"
#include "UObject/Class.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAssetEditorToolkitMenuContext, UObject, {})
