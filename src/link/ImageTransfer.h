#pragma once

class LinkContext;

// Send one image (announce, ready reply, blocks, end packet, stored reply):
// the CAS key from g_CasKeyBuffer, the Neotion image from g_NeotionBuffer and the background
// picture from g_MpegBuffer, the last two with the length at ctx.size.
void CasKeyThread(LinkContext& ctx);
void NeotionThread(LinkContext& ctx);
void BackgroundThread(LinkContext& ctx);
