// FFmpeg's libraries, loaded only when a video is recorded: their own dependencies (GLib, GnuTLS
// and a hundred more) allocate as they load and abort when they cannot, so a program that linked
// them could not start under a tight memory limit, nor say so in a line.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <string>

// Each function the video writer calls, with the library it comes from.
#define INKSTRIP_AV_FUNCTIONS(F)              \
  F(avutil, av_dict_count)                    \
  F(avutil, av_dict_free)                     \
  F(avutil, av_dict_parse_string)             \
  F(avutil, av_dict_set)                      \
  F(avutil, av_frame_alloc)                   \
  F(avutil, av_frame_clone)                   \
  F(avutil, av_frame_free)                    \
  F(avutil, av_frame_get_buffer)              \
  F(avutil, av_frame_is_writable)             \
  F(avutil, av_frame_make_writable)           \
  F(avutil, av_frame_ref)                     \
  F(avutil, av_frame_unref)                   \
  F(avutil, av_free)                          \
  F(avutil, av_freep)                         \
  F(avutil, av_log_set_callback)              \
  F(avutil, av_malloc)                        \
  F(avutil, av_strdup)                        \
  F(avcodec, av_new_packet)                   \
  F(avcodec, av_packet_alloc)                 \
  F(avcodec, av_packet_free)                  \
  F(avcodec, av_packet_new_side_data)         \
  F(avcodec, av_packet_rescale_ts)            \
  F(avcodec, avcodec_alloc_context3)          \
  F(avcodec, avcodec_find_encoder_by_name)    \
  F(avcodec, avcodec_free_context)            \
  F(avcodec, avcodec_open2)                   \
  F(avcodec, avcodec_parameters_from_context) \
  F(avcodec, avcodec_receive_packet)          \
  F(avcodec, avcodec_send_frame)              \
  F(avformat, av_interleaved_write_frame)     \
  F(avformat, av_write_trailer)               \
  F(avformat, avformat_alloc_output_context2) \
  F(avformat, avformat_free_context)          \
  F(avformat, avformat_new_stream)            \
  F(avformat, avformat_write_header)          \
  F(avformat, avio_alloc_context)             \
  F(avformat, avio_context_free)              \
  F(swscale, sws_freeContext)                 \
  F(swscale, sws_getCoefficients)             \
  F(swscale, sws_getContext)                  \
  F(swscale, sws_setColorspaceDetails)        \
  F(swscale, sws_scale)

#define INKSTRIP_AV_POINTER(lib, name) decltype(&::name) name = nullptr;
struct AvLibs {
  INKSTRIP_AV_FUNCTIONS(INKSTRIP_AV_POINTER)
};
#undef INKSTRIP_AV_POINTER

extern AvLibs av;  // usable once LoadAvLibs has succeeded

// Loads the libraries once; "" when they are there, otherwise why not. Refuses, rather than risk
// an abort inside a library, when the address space has no room for them.
std::string LoadAvLibs();
