#include "engine/video_encoder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

/// Constant quality near the frames themselves: the H.264 rate factor at
/// which a difference is hard to see, and VP9's constant-quality level
/// that looks the same.
constexpr int kH264Quality = 18;
/// x264's speed against size. Fractal detail is close to noise, which the
/// slower presets spend many times the time on for a file a little smaller
/// (640x360, 300 frames: medium 28 s, superfast 3.5 s, ultrafast 1.3 s and
/// a third larger, its frames as close to the pictures), and the encoder
/// must keep up with the renderer on the same cores.
constexpr const char* kH264Preset = "ultrafast";
constexpr int kVp9Quality = 24;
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
  const AVOutputFormat* container = av_guess_format(mp4 ? "mp4" : "webm", nullptr, nullptr);
  const AVCodec* encoder = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
  if (container == nullptr || encoder == nullptr) {
    Fail(std::string("this FFmpeg has no ") + (mp4 ? "MP4 muxer or libx264" : "WebM muxer or libvpx-vp9"), 0);
    return;
  }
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
  p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // x264 on one thread: the renderer keeps the other cores busy, and frame
  // threads of its own only fought it for them (1280x720: 1.9 times the
  // render alone, against 1.4). VP9's rows take a thread per core.
  p.codec->thread_count = mp4 ? 1 : 0;
  p.codec->time_base = av_inv_q(rate);
  p.codec->framerate = rate;
  // The colours as the conversion below makes them, said in the stream so
  // that players turn them back into the same RGB.
  p.codec->colorspace = AVCOL_SPC_SMPTE170M;
  p.codec->color_primaries = AVCOL_PRI_SMPTE170M;
  p.codec->color_trc = AVCOL_TRC_SMPTE170M;
  p.codec->color_range = AVCOL_RANGE_MPEG;
  if (p.format->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (mp4) {
    av_dict_set_int(&options, "crf", kH264Quality, 0);
    av_dict_set(&options, "preset", kH264Preset, 0);
  } else {
    // Constant quality: the level alone, no bit rate aimed at.
    av_dict_set_int(&options, "crf", kVp9Quality, 0);
    av_dict_set(&options, "b", "0", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    // The fastest speed: at 640x360 a third of the time of "good" at speed
    // 4 for a file of the same size and closeness.
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
  }
  code = avcodec_open2(p.codec, encoder, &options);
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

  p.frame->format = AV_PIX_FMT_YUV420P;
  p.frame->width = shape.width;
  p.frame->height = shape.height;
  code = av_frame_get_buffer(p.frame, 0);
  if (code < 0) {
    Fail("no memory for a frame", code);
    return;
  }
  // Same size: only the colours change, rounded accurately.
  p.scale = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                           nullptr, nullptr);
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
