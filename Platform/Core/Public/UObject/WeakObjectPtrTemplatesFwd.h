/*
 * Declares TWeakObjectPtr early and supplies its two default template arguments.
 */
#pragma once

class UObject;
struct FWeakObjectPtr;

template <class T = UObject, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr;
