#include "engine/video/video_encoder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

/// Bytes the muxer gathers before a write to the stream.
constexpr int kIoBufferSize = 1 << 16;
/// The largest denominator of the frame rate kept as a fraction: 29.97 is
/// 2997/100, an NTSC rate 30000/1001.
constexpr int kFrameRateDenominatorMost = 1001000;

std::string AvText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}


// The muxer writes through a stream the caller opened (so that the caller's
// record of the file being written covers it). Each write is flushed at
// once: the MP4 muxer reads the file again by its name to move the index.
int WriteToStream(void* opaque, uint8_t* data, int size) {
  FILE* out = static_cast<FILE*>(opaque);
  if (fwrite(data, 1, static_cast<size_t>(size), out) != static_cast<size_t>(size) || fflush(out) != 0)
    return AVERROR(errno != 0 ? errno : EIO);
  return size;
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  FILE* out = static_cast<FILE*>(opaque);
  if (whence == AVSEEK_SIZE) {
    const off_t here = ftello(out);
    if (here < 0 || fseeko(out, 0, SEEK_END) != 0) return AVERROR(EIO);
    const off_t size = ftello(out);
    if (fseeko(out, here, SEEK_SET) != 0) return AVERROR(EIO);
    return size;
  }
  if (fseeko(out, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return ftello(out);
}

}  // namespace


struct VideoEncoder::Parts {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  bool headerWritten = false;

  ~Parts() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (format != nullptr) {
      format->pb = nullptr;
      avformat_free_context(format);
    }
  }
};

bool VideoEncoder::Fail(const std::string& what, int code) {
  if (error_.empty()) error_ = code == 0 ? what : what + ": " + AvText(code);
  return false;
}

VideoEncoder::VideoEncoder(FILE* out, const std::string& path, const VideoShape& shape)
    : parts_(std::make_unique<Parts>()), shape_(shape) {
  // FFmpeg's own notes (the encoder's settings and statistics) are not the
  // program's to show; its errors are.
  av_log_set_level(AV_LOG_ERROR);
  Parts& p = *parts_;
  const bool mp4 = shape.kind == VideoKind::kMp4H264;
  const VideoCodec& codec = VideoCodecOf(shape.quality, shape.kind);
  const AVOutputFormat* container = av_guess_format(mp4 ? "mp4" : "webm", nullptr, nullptr);
  const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
  const AVPixelFormat pixels = av_get_pix_fmt(codec.pixels);
  if (container == nullptr || encoder == nullptr || pixels == AV_PIX_FMT_NONE) {
    Fail(std::string("this FFmpeg has no ") + (mp4 ? "MP4" : "WebM") + " muxer or no " + codec.encoder, 0);
    return;
  }
  // Frames in RGB are said to be RGB, at full range; the others are the
  // colours as the conversion below makes them.
  const bool rgb = (av_pix_fmt_desc_get(pixels)->flags & AV_PIX_FMT_FLAG_RGB) != 0;
  int code = avformat_alloc_output_context2(&p.format, container, nullptr, path.c_str());
  if (code < 0) {
    Fail("the container", code);
    return;
  }
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  p.io = buffer == nullptr ? nullptr
                           : avio_alloc_context(buffer, kIoBufferSize, 1, out, nullptr, WriteToStream, SeekStream);
  if (p.io == nullptr) {
    av_free(buffer);
    Fail("no memory for the output buffer", AVERROR(ENOMEM));
    return;
  }
  p.format->pb = p.io;
  p.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  p.codec = avcodec_alloc_context3(encoder);
  p.stream = avformat_new_stream(p.format, nullptr);
  p.frame = av_frame_alloc();
  p.packet = av_packet_alloc();
  if (p.codec == nullptr || p.stream == nullptr || p.frame == nullptr || p.packet == nullptr) {
    Fail("no memory for the encoder", AVERROR(ENOMEM));
    return;
  }
  const AVRational rate = av_d2q(shape.fps, kFrameRateDenominatorMost);
  p.codec->width = shape.width;
  p.codec->height = shape.height;
  p.codec->pix_fmt = pixels;
  // x264 on one thread: the renderer keeps the other cores busy, and frame
  // threads of its own only fought it for them (1280x720: 1.9 times the
  // render alone, against 1.4). VP9's rows take a thread per core.
  p.codec->thread_count = mp4 ? 1 : 0;
  p.codec->time_base = av_inv_q(rate);
  p.codec->framerate = rate;
  // The colours as the conversion below makes them, said in the stream so
  // that players turn them back into the same RGB.
  p.codec->colorspace = rgb ? AVCOL_SPC_RGB : AVCOL_SPC_SMPTE170M;
  p.codec->color_primaries = AVCOL_PRI_SMPTE170M;
  p.codec->color_trc = AVCOL_TRC_SMPTE170M;
  p.codec->color_range = rgb ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
  if (p.format->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  code = av_dict_parse_string(&options, codec.options, "=", ":", 0);
  if (code >= 0) code = avcodec_open2(p.codec, encoder, &options);
  av_dict_free(&options);
  if (code < 0) {
    Fail(encoder->name, code);
    return;
  }
  code = avcodec_parameters_from_context(p.stream->codecpar, p.codec);
  if (code < 0) {
    Fail("the stream", code);
    return;
  }
  p.stream->time_base = p.codec->time_base;
  p.stream->avg_frame_rate = rate;
  AVDictionary* muxing = nullptr;
  if (mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
  code = avformat_write_header(p.format, &muxing);
  av_dict_free(&muxing);
  if (code < 0) {
    Fail("the container's header", code);
    return;
  }
  p.headerWritten = true;

  p.frame->format = pixels;
  p.frame->width = shape.width;
  p.frame->height = shape.height;
  code = av_frame_get_buffer(p.frame, 0);
  if (code < 0) {
    Fail("no memory for a frame", code);
    return;
  }
  // Same size: only the colours change, rounded accurately (RGB to RGB:
  // the same bytes, moved).
  p.scale = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height, pixels,
                           SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (p.scale == nullptr) Fail("the colour conversion", 0);
}

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Encode(bool end) {
  Parts& p = *parts_;
  int code = avcodec_send_frame(p.codec, end ? nullptr : p.frame);
  if (code < 0) return Fail(p.codec->codec->name, code);
  for (;;) {
    code = avcodec_receive_packet(p.codec, p.packet);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) return Fail(p.codec->codec->name, code);
    av_packet_rescale_ts(p.packet, p.codec->time_base, p.stream->time_base);
    p.packet->stream_index = p.stream->index;
    code = av_interleaved_write_frame(p.format, p.packet);
    if (code < 0) return Fail("writing the video", code);
  }
}

bool VideoEncoder::AddFrame(const uint8_t* rgb) {
  if (!ok()) return false;
  Parts& p = *parts_;
  int code = av_frame_make_writable(p.frame);
  if (code < 0) return Fail("no memory for a frame", code);
  const uint8_t* const source[1] = {rgb};
  const int sourceStride[1] = {shape_.width * 3};
  sws_scale(p.scale, source, sourceStride, 0, shape_.height, p.frame->data, p.frame->linesize);
  p.frame->pts = frames_++;
  return Encode(false);
}

bool VideoEncoder::Finish() {
  if (!ok()) return false;
  if (!Encode(true)) return false;
  const int code = av_write_trailer(parts_->format);
  if (code < 0) return Fail("the container's index", code);
  avio_flush(parts_->io);
  if (parts_->io->error < 0) return Fail("writing the video", parts_->io->error);
  return true;
}
